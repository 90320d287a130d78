/*
 * Tells its creator which of three buttons was pressed by writing a code into an integer the
 * creator owns. Initialize wires the list box and Populate adds the one row, for saving and
 * leaving. The three handlers all go through Answer, which keeps the first code written.
 */
#include "social/UserProfileCrowdListScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "profile/UserProfileMan.h"
#include "widgets/ListBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(UserProfileCrowdListScreen, XEntityClass, UserProfileListScreen, PlobsVAZ, kCategory_Entity, 0,
                      nullptr, 0x7E305AC9, 0x2F1D, 0x4B7A, 0x8C64, 0xD91B0E7F4A25);
ZYM_INTERFACE_MAP(UserProfileCrowdListScreen, ZYM_INTERFACE(IXSerializable));

UserProfileCrowdListScreen::UserProfileCrowdListScreen() : UserProfileListScreen(kLayoutFileIndex, kListId) {}

UserProfileCrowdListScreen::~UserProfileCrowdListScreen() = default;

void UserProfileCrowdListScreen::Initialize() {
  // Calls BaseScreen directly, not UserProfileListScreen, so finding the list box and setting its
  // callbacks is done here.
  BaseScreen::Initialize();
  BaseWindow* pRoot = GetRootWindow();
  m_pListBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild(kListId)) : nullptr;
  // A list box without a menu is treated as missing, so later code can take a non-null m_pListBox
  // to have one.
  if (m_pListBox && !m_pListBox->pMenu()) m_pListBox = nullptr;
  if (m_pListBox) {
    m_pListBox->SetTitle(UserProfileMan::GetDisplayName().c_str());
    m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileCrowdListScreen::OnCrowdCancel, this));
    m_pListBox->SetCallbackOnTriangle(FE::Bind(&UserProfileCrowdListScreen::OnTriangle, this));
  }
  Populate();
  m_pKeyboard = SWKeyboard2::Create("Net.Req.Pass", {}, this, {});
  if (m_pKeyboard) m_pKeyboard->Hide();
}

void UserProfileCrowdListScreen::CleanUp() {
  if (m_pKeyboard) {
    // The keyboard is taken out of its parent window first; clearing the pointer alone would leave
    // it in the window tree.
    if (BaseWindow* pParent = m_pKeyboard->GetParent()) pParent->RemoveChildWindow(m_pKeyboard.Get());
    m_pKeyboard = nullptr;
  }
  UserProfileListScreen::CleanUp();
}

void UserProfileCrowdListScreen::Populate() {
  ScrolledMenu* pMenu = GetMenu();
  if (!pMenu) return;
  pMenu->ClearItems();
  pMenu->AddTextItem("q", "FEText.SaveAndExit", kTextSize, FE::Bind(&UserProfileCrowdListScreen::OnSaveAndExit, this));
  SetCursor(m_pListBox);
}

void UserProfileCrowdListScreen::Answer(int32_t result) {
  // The first answer wins: after Triangle has written 2, a press of back finds the slot no longer
  // 0 and its 4 is dropped.
  if (m_pResult && *m_pResult == kResult_None) *m_pResult = result;
}

void UserProfileCrowdListScreen::OnTriangle() { Answer(kResult_Triangle); }
void UserProfileCrowdListScreen::OnSaveAndExit() { Answer(kResult_SaveAndExit); }
void UserProfileCrowdListScreen::OnCrowdCancel() { Answer(kResult_Cancel); }
