/*
 * Shows one inbox event as a menu of answers and hands the chosen answer to UserProfileUtils,
 * whose state machine does the network work. Create stores the event before the window opens, and
 * Initialize either fills the menu at once or, for a match invitation, first looks up the match.
 * That look-up runs through m_pStep, a member function pointer which LogicUpdate calls once per
 * update and which is null when nothing is awaited. LogicUpdate also watches
 * UserProfileUtils::IsBusy and closes the pop-up when an operation it has seen running is over.
 */
#include "social/UserProfileMessageScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "flow/api/IGameFlow.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "net/hDataDesc.h"
#include "net/hFinder.h"
#include "net/hGamer.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tEvent.h"
#include "net/tMatchIter.h"
#include "online/api/IOnlineFrontEnd.h"
#include "social/UserProfileUtils.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/WrappedTextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileMessageScreen, XEntityClass, PopUpListBox, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x2920301E, 0x582E, 0x4EE0, 0xA641, 0x5D8118F0AFE9);
ZYM_INTERFACE_MAP(UserProfileMessageScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileMessageScreen::g_another_fe_workaround = false;

namespace {

using Answer = void (UserProfileMessageScreen::*)();
struct AnswerItem {
  const char* m_pKey;
  Answer m_answer;
};

// The answers an event code allows, in the order they are listed.
std::vector<AnswerItem> AnswersOf(uint32_t code) {
  using S = UserProfileMessageScreen;
  switch (code) {
    case net::tEvent::kCode_Binvite:
      return {{"Net.Opt.Baccept", &S::OnBaccept}, {"Net.Opt.Breject", &S::OnBreject}};
    case net::tEvent::kCode_Cinvite:
      return {{"Net.Opt.Caccept", &S::OnCaccept}, {"Net.Opt.Creject", &S::OnCreject}};
    case net::tEvent::kCode_Minvite:
      return {{"Net.Opt.Maccept", &S::OnMaccept},
              {"Net.Opt.Mreject", &S::OnMreject},
              {"WiFi.Opt.MatchDetails", &S::OnViewDetails}};
    // The remaining codes in the range report something that has happened, so they can just be
    // deleted. A code outside the range gets no answer row, and the circle callback set in
    // Initialize is then the way out.
    default:
      if (code >= net::tEvent::kCode_Binvite && code <= net::tEvent::kCode_Mreject)
        return {{"Net.Msg.Delete", &S::OnDelete}};
      return {};
  }
}

void ShowAlert(const char* pText) {
  GenericScreen::ShowAlertEx(UserProfileMessageScreen::kAlert, pText, "FEText.Yes", "FEText.No", "", "", true);
}

}  // namespace

UserProfileMessageScreen::UserProfileMessageScreen() {
  g_another_fe_workaround = true;
  SetIdentifier("UserProfileMessage");
  PlaceOver(XVector3{240.0f, 160.0f, 0.0f});
  SetSize(XVector2f{0.0f, 0.0f});
  SetColour(XColor4ub{0, 255, 0, 255});
  SetJustify(TextJustificationEnum(0));
  SetScrollable(false);
}

UserProfileMessageScreen::~UserProfileMessageScreen() { g_another_fe_workaround = false; }

UserProfileMessageScreen* UserProfileMessageScreen::Create(BaseScreen* pScreen, const net::hEvent& event) {
  ZymPtr<UserProfileMessageScreen> pBox =
      Make<UserProfileMessageScreen>(pScreen, CLSID_UserProfileMessageScreen, "UserProfileMessageScreen");
  if (!pBox) return nullptr;
  // Before the pop-up is added, so that its set-up sees the event.
  pBox->m_event = event;
  // Open passes the pop-up to the screen's window tree, whose reference keeps it alive after pBox
  // goes out of scope. The returned pointer holds no reference of its own.
  pBox->Open(pScreen);
  return pBox.Get();
}

void UserProfileMessageScreen::Initialize() {
  PopUpListBox::Initialize();
  m_event.MarkAsRead();
  SetCallbackOnCircle(FE::Bind(&UserProfileMessageScreen::OnCancel, this));
  SetBackground("border");
  if (m_event.GetCode() != net::tEvent::kCode_Minvite) {
    Populate();
    return;
  }
  // A match invitation: its match is searched for before it is shown.
  net::finder.Kill();
  net::hDataDesc hostDesc;
  g_OnlineFrontEnd->GetHostDataDesc(hostDesc);
  net::finder.Init(m_event, hostDesc);
  net::finder.Discover();
  ShowAlert("WiFi.Pen.MatchDetails");
  // Populate is not called on this path. Update_Wait_Finder calls it once a match is found, so the
  // menu does not appear before its details row has a match to open.
  m_pStep = &UserProfileMessageScreen::Update_Wait_Finder;
}

void UserProfileMessageScreen::Update_Wait_Finder() {
  if (net::finder.IsBusy()) return;
  net::tMatchIter it;
  // Takes the first match of the search. It is read before Kill and Done let the finder's results
  // go.
  m_match = it.Init(net::finder);
  net::finder.Kill();
  net::finder.Done();
  GenericScreen::HideAlertEx(kAlert);
  if (m_match.IsValid()) {
    Populate();
    m_pStep = nullptr;
    return;
  }
  ShowAlert("WiFi.Err.MatchDetails");
  m_pStep = &UserProfileMessageScreen::Update_Wait_User;
}

// Either answer has the same effect: the invitation leaves the inbox and the pop-up closes, as
// there is no match to join. Delete comes last, after the step has been cleared.
void UserProfileMessageScreen::Update_Wait_User() {
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  if (option != 1 && option != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  net::gamer.Remove(m_event);
  m_pStep = nullptr;
  Delete();
}

void UserProfileMessageScreen::Populate() {
  ScrolledMenu* pMenu = this->pMenu();
  if (!pMenu) return;
  pMenu->ClearItems();
  if (TextMenuItem* pBlank = pMenu->AddTextItem("", " ", kTextSize, nullptr)) pBlank->SetNavigable(false);
  const uint32_t code = m_event.GetCode();
  for (const AnswerItem& answer : AnswersOf(code)) {
    WrappedTextMenuItem* pItem =
        pMenu->AddWrappedTextItem("", answer.m_pKey, kTextSize, kRowWidth, FE::Bind(answer.m_answer, this));
    // The details row is shown but disabled without a match, in line with the test in
    // OnViewDetails.
    if (pItem && answer.m_answer == &UserProfileMessageScreen::OnViewDetails && !m_match.IsValid()) pItem->Disable();
  }
  const net::hString sender = m_event.GetSenderName();
  XString message;
  if (const char* pKey = net::tEvent::GetTextKey(code)) {
    message = TextMan::SearchReplace(TextMan::GetText(pKey), "GAMER", sender.GetText());
    message = TextMan::SearchReplace(message, "CLAN", m_event.GetClanName().GetText());
  }
  XString shown = UserProfileUtils::GetIcons(sender);
  shown += message;
  ZymPtr<WrappedTextMenuItem> pText = WrappedTextMenuItem::Create(
      "", shown.c_str(), TextJustificationEnum(0), kTextSize, XVector2f{kRowWidth, 0.0f}, pMenu->GetLayer(), pMenu);
  if (pText) {
    pText->SetNavigable(false);
    // The event's text is created after the answers but put in at position 0, above the blank row.
    // A match invitation then reads: text 0, blank 1, accept 2, reject 3, details 4.
    pMenu->AddItem(pText.Get(), 0);
  }
  SetTitle("");
  pMenu->OnCursorOver();
  // Row 2 is the first answer, since the text and the blank row stand before it and cannot be
  // navigated to.
  pMenu->SetCursor(2);
}

int32_t UserProfileMessageScreen::LogicUpdate(uint32_t time) {
  // Held across the step: closing lets the window tree's reference go.
  ZymPtr<UserProfileMessageScreen> pSelf(this);
  PopUpListBox::LogicUpdate(time);
  // Tested here and again after the step, because both the base update and a step can close the
  // pop-up, and a closed one must not go on to the visibility or busy checks.
  if (m_bClosed) return 16;
  SetVisible(!g_OnlineFrontEnd->IsMatchDetailsOpen());
  if (m_pStep) (this->*m_pStep)();
  if (m_bClosed) return 16;
  // The utilities are idle before an answer is chosen as well as after the operation. m_bBusySeen
  // tells the two apart; without it the pop-up would close at its first update.
  if (UserProfileUtils::IsBusy())
    m_bBusySeen = true;
  else if (m_bBusySeen)
    Delete();
  return 16;
}

// This answer and the other three that accept or reject a buddy or clan invitation, like the match
// rejection, leave the pop-up open. A second choice during a running operation is ignored, as it
// would overwrite that operation's handles.
void UserProfileMessageScreen::OnBaccept() {
  if (!UserProfileUtils::IsBusy()) UserProfileUtils::Baccept(m_event);
}

void UserProfileMessageScreen::OnBreject() {
  if (!UserProfileUtils::IsBusy()) UserProfileUtils::Breject(m_event);
}

void UserProfileMessageScreen::OnCaccept() {
  if (!UserProfileUtils::IsBusy()) UserProfileUtils::Caccept(m_event);
}

void UserProfileMessageScreen::OnCreject() {
  if (!UserProfileUtils::IsBusy()) UserProfileUtils::Creject(m_event);
}

void UserProfileMessageScreen::OnMreject() {
  if (!UserProfileUtils::IsBusy()) UserProfileUtils::Mreject(m_event);
}

void UserProfileMessageScreen::OnMaccept() {
  if (UserProfileUtils::IsBusy()) return;
  // The operation gets the event and the match as arguments and goes on without the pop-up, which
  // closes at once. A successful join later clears the whole screen stack.
  UserProfileUtils::Maccept(m_event, m_match);
  Delete();
}

void UserProfileMessageScreen::OnDelete() {
  net::gamer.Remove(m_event);
  Delete();
}

void UserProfileMessageScreen::OnViewDetails() {
  if (!m_match.IsValid()) return;
  // Hidden under the details window; LogicUpdate makes it visible again when IsMatchDetailsOpen
  // turns false.
  SetVisible(false);
  g_OnlineFrontEnd->OpenMatchDetails(GetScreen(), m_match);
}

void UserProfileMessageScreen::OnCancel() { Delete(); }

void UserProfileMessageScreen::CleanUp() {
  m_match.Done();
  m_event.Done();
  PopUpListBox::CleanUp();
}
