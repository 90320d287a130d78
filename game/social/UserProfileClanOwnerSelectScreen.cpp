/*
 * Offers a clan's full members in a pop-up and leaves the picked one in the static g_crony. Create
 * hands over the clan before it opens the box, since Initialize fills the rows from that clan
 * through Populate. OnCrony stores the choice and deletes the box, while OnCancel just deletes it.
 * The choice and the flag are shared by the whole class, so they can describe only one pop-up at a
 * time.
 */
#include "social/UserProfileClanOwnerSelectScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "flow/api/IGameFlow.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "net/tCronyIter.h"
#include "social/UserProfileListScreen.h"
#include "social/UserProfileUtils.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(UserProfileClanOwnerSelectScreen, XEntityClass, PopUpListBox, PlobsVAZ, kCategory_Entity, 0,
                      nullptr, 0x2D96F4E1, 0xA83B, 0x4C05, 0x9D7E, 0x0B65C1F28A34);
ZYM_INTERFACE_MAP(UserProfileClanOwnerSelectScreen, ZYM_INTERFACE(IXSerializable));

net::hCrony UserProfileClanOwnerSelectScreen::g_crony;
bool UserProfileClanOwnerSelectScreen::g_another_fe_workaround = false;

UserProfileClanOwnerSelectScreen::UserProfileClanOwnerSelectScreen() {
  SetIdentifier(kIdentifier);
  PlaceOver(XVector3{240.0f, 160.0f, 0.0f});
  SetSize(XVector2f{110.0f, 110.0f});
  SetColour(XColor4ub{0, 255, 0, 255});
  SetJustify(TextJustificationEnum(0));
  SetScrollable(true);
  // Drops the choice of an earlier pop-up, so that a cancelled one leaves g_crony empty instead of
  // showing the old pick.
  g_crony.Done();
  g_another_fe_workaround = true;
}

// OnCrony writes g_crony before it calls Delete, so the choice is already in place when this flag
// falls.
UserProfileClanOwnerSelectScreen::~UserProfileClanOwnerSelectScreen() { g_another_fe_workaround = false; }

UserProfileClanOwnerSelectScreen* UserProfileClanOwnerSelectScreen::Create(BaseScreen* pScreen,
                                                                           const net::hClan& clan) {
  ZymPtr<UserProfileClanOwnerSelectScreen> pBox = Make<UserProfileClanOwnerSelectScreen>(
      pScreen, CLSID_UserProfileClanOwnerSelectScreen, "UserProfileClanOwnerSelectScreen");
  if (!pBox) return nullptr;
  pBox->m_Clan = clan;
  pBox->Open(pScreen);
  // The screen's window tree holds the pop-up from here.
  return pBox.Get();
}

void UserProfileClanOwnerSelectScreen::Initialize() {
  PopUpListBox::Initialize();
  SetCallbackOnCircle(FE::Bind(&UserProfileClanOwnerSelectScreen::OnCancel, this));
  SetBackground("border");
  SetScrollable(true);
  SetTitle(TextMan::GetText("FEText.UserProfileClanOwner").c_str());
  Populate();
}

void UserProfileClanOwnerSelectScreen::Populate() {
  ScrolledMenu* pMenu = this->pMenu();
  if (!pMenu) return;
  pMenu->ClearItems();
  m_Members.clear();
  uint32_t total = 0;
  net::tCronyIter it;
  // Counts all members first, then sizes the array once. The count includes those skipped below:
  // with six members, two of them only invited, m_Members has six slots, m_iCount ends at 4 and
  // the last two handles stay empty.
  for (it.Init(m_Clan); !it.Null(); it.Next()) ++total;
  m_Members.resize(total);
  m_iCount = 0;
  for (it.Init(m_Clan); !it.Null() && (uint32_t)m_iCount < total; it.Next()) {
    const net::hCrony member = it.Crony();
    const net::hCrony::eMembership level = member.GetMembership();
    // Skipping happens before the index is used, so row numbers run without gaps and match the
    // slots in m_Members.
    if (level == net::tCrony::kMembership_None || level == net::tCrony::kMembership_Invited) continue;
    const net::hString name = member.GetName();
    XString text = UserProfileUtils::GetIcons(name);
    text += name.GetText() ? name.GetText() : "";
    TextMenuItem* pItem = pMenu->AddTextItem(UserProfileListScreen::RowId((uint32_t)m_iCount).c_str(), text.c_str(),
                                             UserProfileListScreen::kTextSize,
                                             FE::Bind(&UserProfileClanOwnerSelectScreen::OnCrony, this));
    // The owner's row is disabled but still takes an index and a slot, which keeps the rows after
    // it in step with m_Members.
    if (pItem && level == net::tCrony::kMembership_Owner) pItem->Disable();
    m_Members[(uint32_t)m_iCount] = member;
    ++m_iCount;
  }
  // The placeholder has an empty id and no callback, and it is disabled, so it cannot lead to a
  // choice.
  if (m_iCount == 0) {
    if (TextMenuItem* p = pMenu->AddTextItem("", "Net.Txt.Empty", UserProfileListScreen::kTextSize, {})) p->Disable();
  }
  pMenu->OnCursorOver();
  pMenu->SetCursor(0);
}

void UserProfileClanOwnerSelectScreen::OnCrony(const char* pId) {
  const int32_t index = UserProfileListScreen::IndexOf(pId, (uint32_t)m_iCount);
  // An id that names no listed member leaves g_crony empty, and the box closes all the same. The
  // handle is copied out before Delete because m_Members belongs to the box.
  if (index >= 0) g_crony = m_Members[(uint32_t)index];
  Delete();
}

void UserProfileClanOwnerSelectScreen::OnCancel() { Delete(); }
