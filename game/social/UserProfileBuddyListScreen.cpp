/*
 * Lists the local gamer's buddies and runs the name entry that invites a new one. LogicUpdate
 * drives both: it rebuilds the rows when the gamer's revision differs from the one Populate
 * stored, then runs the pending step, if there is one. The index given to a row is also its place
 * in m_Entries, which is how OnBuddy gets from a pressed row to a buddy. While the class-wide flag
 * is set, Populate returns at once and the rows stay as they are.
 */
#include "social/UserProfileBuddyListScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FocusHelper.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "input/KeyboardUtil.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "net/tBuddyIter.h"
#include "profile/UserProfileMan.h"
#include "social/UserProfileUtils.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(UserProfileBuddyListScreen, XEntityClass, UserProfileListScreen, PlobsVAZ, kCategory_Entity, 0,
                      nullptr, 0x6A0F3D28, 0x1B47, 0x4C9E, 0x8E52, 0x27D4A9C10F63);
ZYM_INTERFACE_MAP(UserProfileBuddyListScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileBuddyListScreen::front_end_hack_the_umpteenth = false;

namespace {
// The game flow is in its front-end state.
bool BuddyListInFrontEnd() {
  uint32_t state = 0;
  // A failed state query counts as not being in the front end, because the call's result is tested
  // before the value.
  return GameFlowService::Instance().GetState(state) && state == 3;
}
}  // namespace

UserProfileBuddyListScreen::UserProfileBuddyListScreen() : UserProfileListScreen(kLayoutFileIndex, kListId) {
  front_end_hack_the_umpteenth = false;
}

UserProfileBuddyListScreen::~UserProfileBuddyListScreen() = default;

int32_t UserProfileBuddyListScreen::LogicUpdate(uint32_t time) {
  if (net::gamer.GetRevision() != m_uRevision) Populate();
  if (m_pStep) (this->*m_pStep)();
  BaseScreen::LogicUpdate(time);
  return 16;
}

void UserProfileBuddyListScreen::Populate() {
  if (front_end_hack_the_umpteenth) return;
  // LogicUpdate compares against this value; without storing it, the list would be rebuilt on each
  // update.
  m_uRevision = net::gamer.GetRevision();
  const uint32_t remembered = BeginRows();
  if (m_pListBox)
    m_pListBox->SetTitle(TextMan::SearchReplace(TextMan::GetText("Net.Hdr.BuddyList"), "PROFILE",
                                                UserProfileMan::GetDisplayName().c_str())
                             .c_str());
  m_Entries.clear();
  uint32_t total = 0;
  net::tBuddyIter it;
  // The first pass counts all buddies, including those skipped below, so the array may be larger
  // than the list. With five buddies, one of them an invitation received, m_Entries has five slots
  // and m_uCount ends at 4.
  for (it.Init(net::gamer); !it.Null(); it.Next()) ++total;
  m_Entries.resize(total);
  m_uCount = 0;
  for (it.Init(net::gamer); !it.Null() && m_uCount < total; it.Next()) {
    const net::hBuddy buddy = it.Buddy();
    // An invitation received from that gamer is answered from the inbox.
    if (!buddy.IsAccepted() && !buddy.IsSendBinvite()) continue;
    m_Entries[m_uCount] = buddy;
    const net::hString name = buddy.GetName();
    XString text = UserProfileUtils::GetIcons(name);
    text += " ";
    text += name.GetText() ? name.GetText() : "";
    AddEntryRow(m_uCount, text, kTextSize, FE::Bind(&UserProfileBuddyListScreen::OnBuddy, this));
    ++m_uCount;
  }
  if (m_uCount == 0) AddEmptyRow("", true);
  FillBlankRows(kMinRows);
  if (ScrolledMenu* pMenu = GetMenu()) {
    TextMenuItem* pAdd =
        pMenu->AddTextItem("", "Net.Opt.NewBuddy", kTextSize, FE::Bind(&UserProfileBuddyListScreen::OnNewBuddy, this));
    if (pAdd && !BuddyListInFrontEnd()) pAdd->Disable();
  }
  PlaceCursor(remembered, m_uCount);
}

void UserProfileBuddyListScreen::OnBuddy(const char* pId) {
  const int32_t index = IndexOf(pId, m_uCount);
  if (index < 0) return;
  const net::hString name = m_Entries[(uint32_t)index].GetName();
  // From here a revision change no longer rebuilds the list, so the rows stay put while the gamer
  // actions are open.
  front_end_hack_the_umpteenth = true;
  PushGamerActions(name);
}

void UserProfileBuddyListScreen::OnNewBuddy() {
  if (FrontEndService::Running()) WindowsService::Instance().FocusOn(nullptr, false);
  KeyboardUtil::RequestInput("Net.Req.BlGetName", "", true, kMaxNameLength);
  m_pStep = &UserProfileBuddyListScreen::Update_NewBuddy_1;
}

void UserProfileBuddyListScreen::Update_NewBuddy_1() {
  // Returning with m_pStep unchanged makes the next LogicUpdate ask again, so the wait never
  // blocks the frame.
  if (KeyboardUtil::IsBusy()) return;
  if (KeyboardUtil::IsOkay()) {
    net::hString name;
    name.Init(KeyboardUtil::GetResult(KeyboardUtil::kFormat_UTF8, false).c_str());
    StartBuddyInvitation(name);
    m_pStep = &UserProfileBuddyListScreen::Update_NewBuddy_2;
    return;
  }
  // Input that ended without a confirmed name sends nothing; the step is cleared and the rows are
  // built afresh.
  m_pStep = nullptr;
  Populate();
}

void UserProfileBuddyListScreen::Update_NewBuddy_2() {
  // The second step waits for the invitation to finish, then rebuilds without depending on a
  // revision change.
  if (UserProfileUtils::IsBusy()) return;
  Populate();
  m_pStep = nullptr;
}
