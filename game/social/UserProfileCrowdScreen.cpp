/*
 * Shows a list with a title and no rows, and reports the circle button to its creator. Initialize
 * finds the list box and binds that button, then Populate clears the menu and sets the title.
 * LogicUpdate runs a step that does nothing before the base update.
 */
#include "social/UserProfileCrowdScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "profile/UserProfileMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(UserProfileCrowdScreen, XEntityClass, UserProfileListScreen, PlobsVAZ, kCategory_Entity, 0,
                      nullptr, 0xA53C8E17, 0x60F4, 0x4D29, 0xB7A8, 0x41E96D2C0B5F);
ZYM_INTERFACE_MAP(UserProfileCrowdScreen, ZYM_INTERFACE(IXSerializable));

UserProfileCrowdScreen::UserProfileCrowdScreen() : UserProfileListScreen(kLayoutFileIndex, kListId) {}

UserProfileCrowdScreen::~UserProfileCrowdScreen() = default;

void UserProfileCrowdScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = GetRootWindow();
  m_pListBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild(kListId)) : nullptr;
  // Populate tests just the menu before it uses m_pListBox, so a list box without a menu is
  // dropped here.
  if (m_pListBox && !m_pListBox->pMenu()) m_pListBox = nullptr;
  if (m_pListBox) m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileCrowdScreen::OnCrowdCancel, this));
  Populate();
}

int32_t UserProfileCrowdScreen::LogicUpdate(uint32_t time) {
  if (m_pStep) (this->*m_pStep)();
  BaseScreen::LogicUpdate(time);
  return 16;
}

void UserProfileCrowdScreen::Populate() {
  ScrolledMenu* pMenu = GetMenu();
  if (!pMenu) return;
  pMenu->ClearItems();
  m_pListBox->SetTitle(UserProfileMan::GetDisplayName().c_str());
  SetCursor(m_pListBox);
}

void UserProfileCrowdScreen::OnCrowdCancel() {
  // Without a slot nothing is written. The first press turns 0 into 2, and further presses change
  // nothing.
  if (m_pResult && *m_pResult == 0) *m_pResult = kResult_Cancel;
}
