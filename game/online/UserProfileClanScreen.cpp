/*
 * Runs clan requests from a menu. A menu callback raises an alert or a member picker and stores a
 * member function in m_pStep; LogicUpdate calls that step until an answer or a finished request
 * moves it on. The requests go through m_Clan, and a waiting step polls IsBusy before it reads the
 * outcome. The alerts share the one id kAlert, so a step hides the old alert before the next is
 * shown. The owner select screen hands its choice back through its statics g_crony and
 * g_another_fe_workaround. The chains end in BackToIdle, which rebuilds the menu from m_Clan.
 */
#include "online/UserProfileClanScreen.h"

#include <cstring>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "match/WiFiStats.h"
#include "net/hDataPage.h"
#include "net/hGamer.h"
#include "net/hString.h"
#include "net/net.h"
#include "online/api/INetwork.h"
#include "social/UserProfileClanOwnerSelectScreen.h"
#include "social/UserProfileClanViewScreen.h"
#include "social/UserProfileUtils.h"
#include "widgets/ListBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileClanScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x8C17E2D5, 0x34B9, 0x4F60, 0xAE13, 0x7D5C09F16B84);
ZYM_INTERFACE_MAP(UserProfileClanScreen, ZYM_INTERFACE(IXSerializable));

using OwnerSelect = UserProfileClanOwnerSelectScreen;

UserProfileClanScreen::UserProfileClanScreen() { m_iLayoutFile = kLayoutFileIndex; }

// CleanUp does not touch the clan and stats handles, so they are given up here. The editors are
// killed once a creation ends, but Done is called on them only at this point.
UserProfileClanScreen::~UserProfileClanScreen() {
  for (net::hStatsEditor& editor : m_Editors) editor.Done();
  m_Clan.Done();
}

void UserProfileClanScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = GetRootWindow();
  m_pListBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild(kListId)) : nullptr;
  // A list without its menu counts as no list. m_pListBox is then null, which makes Populate
  // return at once and CloseKeyboard leave the cursor alone.
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Error().PrintF("UserProfileClanScreen: the layout has no list \"%s\"\n", kListId);
    m_pListBox = nullptr;
  } else {
    m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileClanScreen::OnCancel, this));
    m_pListBox->pMenu()->ClearItems();
  }
  // Taken before Populate, which reads the clan's name and state from this handle.
  m_Clan = UserProfileUtils::GetClan();
  Populate();
}

void UserProfileClanScreen::CleanUp() {
  // Closed first, while m_pListBox is still set and before the base class cleans up the windows
  // the keyboard hangs in.
  CloseKeyboard();
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}

int32_t UserProfileClanScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // A step that sets m_pStep takes effect on the next update, so at most one step runs per call.
  // Null means idle.
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void UserProfileClanScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

// A dead handle counts as no clan, so a failed creation brings back the menu of a gamer without
// one.
bool UserProfileClanScreen::ShowsClan() const { return m_Clan.IsValid() && !m_Clan.IsDead(); }

// A name without text is replaced by an empty string. With bGamer set the name comes from
// OwnerSelect::g_crony, so the text must be built before that handle is given up.
XString UserProfileClanScreen::ClanText(const char* pKey, bool bGamer) const {
  const net::hString clan = m_Clan.GetName();
  XString text = TextMan::SearchReplace(TextMan::GetText(pKey), "CLAN", clan.GetText() ? clan.GetText() : "");
  if (bGamer) {
    const net::hString gamer = OwnerSelect::g_crony.GetName();
    text = TextMan::SearchReplace(text, "GAMER", gamer.GetText() ? gamer.GetText() : "");
  }
  return text;
}

// The steps read answer 1 as Yes and 2 as No; another value means that the alert is still waiting.
void UserProfileClanScreen::ShowAlert(const char* pText) {
  GenericScreen::ShowAlertEx(kAlert, pText, "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void UserProfileClanScreen::HideAlert() { GenericScreen::HideAlertEx(kAlert); }

// Does not hide an alert; a caller that has one open hides it first.
void UserProfileClanScreen::BackToIdle() {
  Populate();
  m_pStep = nullptr;
}

void UserProfileClanScreen::Populate() {
  if (!m_pListBox) return;
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  pMenu->ClearItems();
  const bool bClan = ShowsClan();
  const net::hString name = m_Clan.GetName();
  m_pListBox->SetTitle(TextMan::SearchReplace(TextMan::GetText(bClan ? "Net.Opt.ClanB" : "Net.Opt.ClanA"), "CLAN",
                                              name.GetText() ? name.GetText() : "")
                           .c_str());
  // Creating a clan needs both no present clan and flow state 3. If GetState fails, bFrontEnd is
  // false and the item is disabled.
  uint32_t state = 0;
  const bool bFrontEnd = GameFlowService::Instance().GetState(state) && state == 3;
  const bool bOwner = UserProfileUtils::IsClanOwner();
  if (TextMenuItem* p =
          pMenu->AddTextItem("q", "Net.Opt.NewClan", 15.0f, FE::Bind(&UserProfileClanScreen::OnNewClan, this));
      p && (bClan || !bFrontEnd))
    p->Disable();
  if (TextMenuItem* p =
          pMenu->AddTextItem("q", "Net.Opt.ViewClan", 15.0f, FE::Bind(&UserProfileClanScreen::OnViewClan, this));
      p && !bClan)
    p->Disable();
  // The owner and a plain member see the same item text; only the callback differs. The item is
  // disabled without a clan and while a match is active.
  ZymPtr<FrontEndCallback> pLeave = bOwner ? FE::Bind(&UserProfileClanScreen::OnDisbandClan, this)
                                           : FE::Bind(&UserProfileClanScreen::OnLeaveClan, this);
  if (TextMenuItem* p = pMenu->AddTextItem("q", "Net.Opt.LeaveClan", 15.0f, pLeave);
      p && (!bClan || g_Network->IsMatchActive()))
    p->Disable();
  if (bOwner) pMenu->AddTextItem("q", "Net.Opt.SetOwner", 15.0f, FE::Bind(&UserProfileClanScreen::OnNewOwner, this));
  SetCursor(m_pListBox);
}

// ---- Creating a clan ------------------------------------------------------

void UserProfileClanScreen::OnNewClan() {
  // Ignored while a step is running, so that a click cannot replace a chain that is under way.
  if (m_pStep) return;
  EnterName();
}

// Reached from the menu and again from the two retry alerts, so an earlier keyboard is closed and
// the text starts empty.
void UserProfileClanScreen::EnterName() {
  CloseKeyboard();
  m_pKeyboard = SWKeyboard2::Create("Net.Req.ClanName", FE::Bind(&UserProfileClanScreen::OnNameEntered, this), this,
                                    FE::Bind(&UserProfileClanScreen::OnNameCancelled, this));
  // Without a keyboard no callback would ever move the chain on, so it ends here instead of
  // staying on the step that called.
  if (!m_pKeyboard) {
    BackToIdle();
    return;
  }
  m_pKeyboard->SetMaxLength(kMaxTypedLength);
  m_pKeyboard->SetText("");
  m_pKeyboard->FitToTitle();
  m_pKeyboard->Show();
  SetCursor(m_pKeyboard.Get());
  // This step does nothing by itself. OnNameEntered and OnNameCancelled move the chain on, and
  // both ignore a call that comes while another step is set.
  m_pStep = &UserProfileClanScreen::Update_Wait_Name;
}

// Does nothing without a keyboard, so callers need not check. The parent window is told to drop
// the keyboard before the pointer to it is cleared.
void UserProfileClanScreen::CloseKeyboard() {
  if (!m_pKeyboard) return;
  m_pKeyboard->Hide();
  if (BaseWindow* pParent = m_pKeyboard->GetParent()) pParent->RemoveChildWindow(m_pKeyboard.Get());
  m_pKeyboard = nullptr;
  if (m_pListBox) SetCursor(m_pListBox);
}

void UserProfileClanScreen::OnNameEntered() {
  if (!m_pKeyboard || m_pStep != &UserProfileClanScreen::Update_Wait_Name) return;
  // Copied before CloseKeyboard clears the keyboard pointer. The typed text is kept beside the
  // working name so that the replace alert can show both.
  m_EnteredName = m_pKeyboard->GetText();
  m_WorkingName = m_EnteredName;
  CloseKeyboard();
  m_pStep = &UserProfileClanScreen::Update_Okay_EnterName;
}

void UserProfileClanScreen::OnNameCancelled() {
  if (m_pStep != &UserProfileClanScreen::Update_Wait_Name) return;
  CloseKeyboard();
  BackToIdle();
}

// Keeps only the ASCII letters and digits of the typed name, then chooses the next step.
// "Eagles99" is unchanged and goes straight to creation. "Red Team 7" becomes "RedTeam7", 8
// characters, and the player is asked to accept it. "ab-12" becomes "ab12", 4 characters, and is
// refused.
void UserProfileClanScreen::Update_Okay_EnterName() {
  const char* pWorking = m_WorkingName.c_str();
  bool bClean = m_EnteredName == m_WorkingName && pWorking[0] != 0;
  std::string kept;
  for (const char* p = pWorking; *p; ++p) {
    const unsigned char c = (unsigned char)*p;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
      kept += (char)c;
    else
      bClean = false;
  }
  m_WorkingName = kept.c_str();
  // The length is that of the cleaned name, not of the typed one. Both limits are included: 6 and
  // 12 pass, 5 and 13 fail.
  if (kept.size() < kMinNameLength || kept.size() > kMaxNameLength) {
    ShowAlert("Net.Err.ClanFail");
    m_pStep = &UserProfileClanScreen::Update_Okay_Reenter;
    return;
  }
  if (bClean) {
    StartCreation(false);
    return;
  }
  XString text = TextMan::SearchReplace(TextMan::GetText("Net.Err.ClanName"), "CLAN1", m_EnteredName.c_str());
  text = TextMan::SearchReplace(text, "CLAN2", m_WorkingName.c_str());
  ShowAlert(text.c_str());
  m_pStep = &UserProfileClanScreen::Update_Okay_Replace;
}

// Uses the cleaned name. bStatsFirst changes only the order in which the clan request and the
// stats saves are started; Update_Wait_NewClan waits for both in either case.
void UserProfileClanScreen::StartCreation(bool bStatsFirst) {
  ShowAlert("Net.Pen.NewClan");
  net::hString name;
  name.Init(m_WorkingName.c_str());
  if (bStatsFirst) CleanStats();
  m_Clan.Init(net::gamer, name);
  if (!bStatsFirst) CleanStats();
  m_pStep = &UserProfileClanScreen::Update_Wait_NewClan;
}

void UserProfileClanScreen::Update_Okay_Reenter() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  // Yes and No both lead back to the keyboard; cancelling there is the way out of the chain.
  if (answer != 1 && answer != 2) return;
  HideAlert();
  EnterName();
}

void UserProfileClanScreen::Update_Okay_Replace() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    HideAlert();
    EnterName();
  } else if (answer == 1) {
    HideAlert();
    // The player accepted the cleaned name in m_WorkingName.
    StartCreation(true);
  }
}

// Waits for the clan and for every stats editor, because the editors are killed next and a save
// may still be running. The message depends on the clan handle alone.
void UserProfileClanScreen::Update_Wait_NewClan() {
  if (m_Clan.IsBusy()) return;
  for (const net::hStatsEditor& editor : m_Editors)
    if (editor.IsBusy()) return;
  for (net::hStatsEditor& editor : m_Editors) editor.Kill();
  HideAlert();
  ShowAlert(ClanText(m_Clan.IsDead() ? "Net.Err.NewClan" : "Net.Ack.NewClan").c_str());
  m_pStep = &UserProfileClanScreen::Update_Wait_User;
}

void UserProfileClanScreen::CleanStats() {
  for (uint32_t m = 0; m < kNumStatsModes; ++m) {
    const int64_t board = WiFiStats::GetBoardId(WiFiStats::kBoard_IntraClan, WiFiStats::eMode(m));
    // A negative id means that there is no board for this mode; it must be skipped before the cast
    // to unsigned below.
    if (board < 0) continue;
    const net::hDataDesc schema = WiFiStats::GetDataDesc((uint64_t)board);
    // Each mode has its own editor, so the saves can run side by side.
    net::hStatsEditor& editor = m_Editors[m];
    editor.Init(net::gamer, (uint64_t)board, schema, false);
    editor.SetRating(0);
    net::hDataPage page = editor.GetDataPage();
    page.SetSint32("aWon", 0);
    page.SetSint32("aDrawn", 0);
    page.SetSint32("aLost", 0);
    editor.Save(net::hStatsEditor::kSaveMode_1, net::hClan());
  }
}

// ---- Leaving --------------------------------------------------------------

void UserProfileClanScreen::OnLeaveClan() {
  ShowAlert(ClanText("Net.Req.LeaveClan").c_str());
  m_pStep = &UserProfileClanScreen::Update_Okay_LeaveClan;
}

void UserProfileClanScreen::Update_Okay_LeaveClan() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    HideAlert();
    BackToIdle();
  } else if (answer == 1) {
    HideAlert();
    ShowAlert("Net.Pen.LeaveClan");
    m_Clan.Leave();
    m_pStep = &UserProfileClanScreen::Update_Wait_LeaveClan;
  }
}

// Ends both a plain leave and the owner's hand-over, since each leaves one request on m_Clan.
// Result 0 picks the acknowledgement, any other the error text.
void UserProfileClanScreen::Update_Wait_LeaveClan() {
  if (m_Clan.IsBusy()) return;
  const XString text = ClanText(m_Clan.GetResult() != 0 ? "Net.Err.LeaveClan" : "Net.Ack.LeaveClan");
  HideAlert();
  ShowAlert(text.c_str());
  m_pStep = &UserProfileClanScreen::Update_Wait_User;
}

void UserProfileClanScreen::OnDisbandClan() {
  ShowAlert(ClanText("Net.Req.DisbandClan1").c_str());
  m_pStep = &UserProfileClanScreen::Update_Okay_DisbandClan1;
}

// No does not cancel here. Yes opens the picker for a new owner, and No goes on to a second
// question about disbanding. The player backs out in the following step, by picking nobody or by
// answering No.
void UserProfileClanScreen::Update_Okay_DisbandClan1() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    HideAlert();
    OwnerSelect::Create(this, m_Clan);
    m_pStep = &UserProfileClanScreen::Update_Okay_DisbandClan2;
  } else if (answer == 2) {
    HideAlert();
    ShowAlert(ClanText("Net.Req.DisbandClan2").c_str());
    m_pStep = &UserProfileClanScreen::Update_Okay_DisbandClan3;
  }
}

// Waits while the picker's flag is set. Once it clears, an invalid g_crony means that no member
// was chosen.
void UserProfileClanScreen::Update_Okay_DisbandClan2() {
  if (OwnerSelect::g_another_fe_workaround) return;
  if (!OwnerSelect::g_crony.IsValid()) {
    BackToIdle();
    return;
  }
  ShowAlert("Net.Pen.LeaveClan");
  m_Clan.SetOwnerAndLeave(OwnerSelect::g_crony);
  // The chosen member can be given up already, because the texts of Update_Wait_LeaveClan name
  // only the clan.
  OwnerSelect::g_crony.Done();
  m_pStep = &UserProfileClanScreen::Update_Wait_LeaveClan;
}

void UserProfileClanScreen::Update_Okay_DisbandClan3() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    HideAlert();
    ShowAlert("Net.Pen.DisbandClan");
    m_Clan.Leave();
    m_pStep = &UserProfileClanScreen::Update_Wait_DisbandClan;
  } else if (answer == 2) {
    HideAlert();
    BackToIdle();
  }
}

void UserProfileClanScreen::Update_Wait_DisbandClan() {
  if (m_Clan.IsBusy()) return;
  HideAlert();
  // Built before Done below, because ClanText reads the clan's name from the handle.
  const XString text = ClanText(m_Clan.GetResult() != 0 ? "Net.Err.DsibandClan" : "Net.Ack.DisbandClan");
  ShowAlert(text.c_str());
  m_Clan.Done();
  m_pStep = &UserProfileClanScreen::Update_Wait_User;
}

// ---- A new owner ------------------------------------------------------------

void UserProfileClanScreen::OnNewOwner() {
  OwnerSelect::Create(this, m_Clan);
  m_pStep = &UserProfileClanScreen::Update_Okay_NewOwner1;
}

// Waits for the picker as Update_Okay_DisbandClan2 does, but asks for confirmation before any
// request is made.
void UserProfileClanScreen::Update_Okay_NewOwner1() {
  if (OwnerSelect::g_another_fe_workaround) return;
  if (!OwnerSelect::g_crony.IsValid()) {
    BackToIdle();
    return;
  }
  ShowAlert(ClanText("Net.Req.SetOwner", true).c_str());
  m_pStep = &UserProfileClanScreen::Update_Okay_NewOwner2;
}

void UserProfileClanScreen::Update_Okay_NewOwner2() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    HideAlert();
    ShowAlert("Net.Pen.SetOwner");
    m_Clan.SetOwner(OwnerSelect::g_crony);
    m_pStep = &UserProfileClanScreen::Update_Wait_NewOwner;
  } else if (answer == 2) {
    HideAlert();
    BackToIdle();
  }
}

void UserProfileClanScreen::Update_Wait_NewOwner() {
  if (m_Clan.IsBusy()) return;
  HideAlert();
  // Built while g_crony is still held, since the text names the new owner.
  const XString text = ClanText(m_Clan.GetResult() != 0 ? "Net.Err.SetOwner" : "Net.Ack.SetOwner", true);
  OwnerSelect::g_crony.Done();
  ShowAlert(text.c_str());
  m_pStep = &UserProfileClanScreen::Update_Wait_User;
}

// ---- Viewing and closing --------------------------------------------------

void UserProfileClanScreen::OnViewClan() { UserProfileClanViewScreen::ScreenStackPush(m_Clan); }

// The last step of creating, leaving, disbanding and changing the owner. Either button closes the
// message.
void UserProfileClanScreen::Update_Wait_User() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  HideAlert();
  BackToIdle();
}
