/*
 * Runs the set-up as a state machine: m_pStep points at the member to run, LogicUpdate calls it
 * once per update, and a step moves on by storing the next one. Start asks the player and enters
 * either the search branch, which joins net::session and tries again when it dies, or the host
 * branch, which works out the host parameters, publishes through net::finder and then joins the
 * session made from it. A search that runs out of tries offers the host branch. A branch that
 * succeeds ends in GiveWayToLobby; a refusal or failure leads back to Update_Idle.
 */
#include "online/CustomMatchSetUp.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "frontend/ClsInfo.h"
#include "frontend/TextMan.h"
#include "match/WiFiData.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "net/hPlayer.h"
#include "net/net.h"
#include "profile/UserProfileMan.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(CustomMatchSetUp, XEntityClass, XboxLiveMatchSetUp, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x0CD59875, 0xCFC3, 0x498F, 0x873E, 0x3D8EBB5DF2A6);
ZYM_INTERFACE_MAP(CustomMatchSetUp, ZYM_INTERFACE(IXSerializable));

namespace {
// The steps that poll this alert take option 1 as yes and 2 as no; with any other value they stay
// where they are and look again on the next update.
void Ask(const char* pKey) {
  GenericScreen::ShowAlertEx(CustomMatchSetUp::kAskAlert, pKey, "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}
void Show(const char* pId, const char* pKey) {
  GenericScreen::ShowAlertEx(pId, pKey, "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}
// A translatable title's name is a key to look up in the texts; otherwise the name is shown as it
// stands. No title gives an empty string.
XString DisplayNameOf(const StringName* pTitle) {
  if (!pTitle) return XString("");
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}
}  // namespace

CustomMatchSetUp::CustomMatchSetUp() = default;

CustomMatchSetUp::~CustomMatchSetUp() = default;

void CustomMatchSetUp::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<CustomMatchSetUp>(), "CustomMatchSetUp");
}

// Bounded by the filled count, not the array size: entries past the count may still hold schemes
// from an earlier, longer table.
SchemeData* CustomMatchSetUp::GetHostScheme(uint32_t i) const {
  return i < m_uHostSchemeCount ? m_HostSchemes[i].Get() : nullptr;
}

const XString& CustomMatchSetUp::GetHostSchemeName(uint32_t i) const {
  // The result is a reference, so the empty name has to outlive the call.
  static const XString s_empty("");
  return i < m_uHostSchemeCount ? m_HostSchemeNames[i] : s_empty;
}

void CustomMatchSetUp::Initialize() {
  net::Startup(1);
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetupWifi();
  m_uHostSchemeIndex = 0;
  m_bNetworkErrorSeen = false;
  XboxLiveMatchSetUp::Initialize();
}

void CustomMatchSetUp::HideAlerts() { HideSetUpAlerts(); }

void CustomMatchSetUp::CleanUp() {
  HideAlerts();
  XboxLiveMatchSetUp::CleanUp();
}

// While the network error is up, neither the current step nor the base update runs, and the alerts
// are hidden once, on the first update that sees it. The flag remembers the error, so the first
// update after it clears restarts the front end instead of resuming the step.
int32_t CustomMatchSetUp::LogicUpdate(uint32_t time) {
  if (WiFiError::IsBusy()) {
    if (!m_bNetworkErrorSeen) {
      HideAlerts();
      m_bNetworkErrorSeen = true;
    }
    return 16;
  }
  if (m_bNetworkErrorSeen) {
    m_bNetworkErrorSeen = false;
    RestartFrontEnd();  // this screen is gone
    return 16;
  }
  // A step may pop this screen: the update stops there.
  ZymPtr<CustomMatchSetUp> pHold(this);
  (this->*m_pStep)();
  // The reference in pHold keeps the object alive, so the flag can still be read after a step has
  // popped the screen.
  if (m_bPopped) return 16;
  XboxLiveMatchSetUp::LogicUpdate(time);
  return 16;
}

void CustomMatchSetUp::Start() {
  if (m_uMatchType == kMatch_Private) {
    Ask("WiFi.Req.StartLobby");
    m_pStep = &CustomMatchSetUp::Update_Wait_User_HostReq;
  } else {
    Ask("WiFi.Req.Search");
    m_pStep = &CustomMatchSetUp::Update_Wait_User_SearchReq;
  }
  GenericScreen::SetOptionEx(1);
}

void CustomMatchSetUp::Update_Idle() {
  if (GenericScreen::GetOptionEx(kSearchAlert) == 1) GenericScreen::HideAlertEx(kSearchAlert);
}

void CustomMatchSetUp::Update_Wait_User_SearchReq() {
  const int32_t option = GenericScreen::GetOptionEx(kAskAlert);
  if (option == 1) {
    GenericScreen::HideAlertEx(kAskAlert);
    Show(kSearchAlert, "WiFi.Pen.Searching");
    m_uSearchRetries = 0;
    m_pStep = &CustomMatchSetUp::Update_WaitSessionSearch;
  } else if (option == 2) {
    GenericScreen::HideAlertEx(kAskAlert);
    m_uSearchRetries = 0;
    m_pStep = &CustomMatchSetUp::Update_Idle;
  }
}

// The player handle is local to this step; the following steps watch net::session alone to learn
// how the join went. Update_Wait_Infra_1 comes back here for each retry.
void CustomMatchSetUp::Update_WaitSessionSearch() {
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  net::hPlayer player;
  player.Init(net::session, net::gamer);
  m_pStep = &CustomMatchSetUp::Update_Wait_Infra_1;
}

void CustomMatchSetUp::Update_Wait_Infra_1() {
  if (net::session.IsBusy()) return;
  if (net::session.IsDead()) {
    net::session.Done();
    if (WiFiGame::GetMode() != WiFiGame::kMode_Offline) WiFiGame::Reset(WiFiGame::kMode_Offline);
    // The count starts at 0 and the limit is 1: the first failure raises it to 1, the second to 2,
    // and the third finds 2 and offers to host instead. That makes three tries in all.
    if (m_uSearchRetries <= kSearchRetries) {
      ++m_uSearchRetries;
      m_pStep = &CustomMatchSetUp::Update_WaitSessionSearch;
    } else {
      GenericScreen::HideAlertEx(kSearchAlert);
      Ask("WiFi.Req.Host");
      m_pStep = &CustomMatchSetUp::Update_Wait_User_HostReq;
    }
    return;
  }
  m_pStep = &CustomMatchSetUp::Update_Wait_Infra_2;
}

// Picks the lobby before popping, so the choice does not rest on the screen's state after the pop.
// Private matches share the player lobby; the remaining types get the ranked one. The step is set
// to idle first so that nothing is left to run.
void CustomMatchSetUp::GiveWayToLobby() {
  const bool bPlayerLobby = m_uMatchType == kMatch_Player || m_uMatchType == kMatch_Private;
  m_pStep = &CustomMatchSetUp::Update_Idle;
  PopSetUp();
  if (bPlayerLobby)
    PushPlayerLobby();
  else
    PushRankedLobby();
}

// Checks the session once more, one update after it was found ready. A session that has died by
// now ends the search without a retry.
void CustomMatchSetUp::Update_Wait_Infra_2() {
  if (net::session.IsDead()) {
    GenericScreen::HideAlertEx(kSearchAlert);
    m_pStep = &CustomMatchSetUp::Update_Idle;
    return;
  }
  if (net::session.IsBusy()) return;
  GenericScreen::HideAlertEx(kSearchAlert);
  GiveWayToLobby();
}

// Turns the form's selection into a scheme mode, a game mode and an index into m_HostSchemes. The
// index counts positions in the table as filtered below, so mapping and filter must be changed
// together.
void CustomMatchSetUp::ComputeHostParameters() {
  const uint32_t s = m_as_select;
  if (m_uMatchType == kMatch_Ranked) {
    m_uSchemeMode = s == 2 ? 2 : 0;
    // Selection 2 takes entry 0 of the type 1 schemes; selections 0, 1 and 3 take entries 1, 2 and
    // 3 of the type 0 schemes.
    static const uint32_t kRankedIndex[] = {1, 2, 0, 3};
    if (s < 4) m_uHostSchemeIndex = kRankedIndex[s];
  } else if (m_uMatchType == kMatch_Private) {
    m_uHostSchemeIndex = s;
  } else {
    // Selections 3 and 4 stand for modes 1 and 2 and take the first scheme of their type. The
    // others index the type 0 schemes with those two left out: 2 stays 2, 5 becomes 3, 6 becomes
    // 4.
    m_uSchemeMode = (s == 3 || s == 4) ? s - 2 : 0;
    m_uHostSchemeIndex = s < 3 ? s : (s > 4 ? s - 2 : 0);
  }
  m_uHostPlayers = m_uPlayersChoice;
  m_uHostPrivateSlots = 0;
  uint8_t gameType = 0;
  switch (m_uSchemeMode) {
    case 2:
      m_uGameMode = 1;
      gameType = 1;
      break;
    case 1:
      m_uGameMode = 12;
      gameType = 2;
      break;
    default:
      m_uGameMode = 2;
      gameType = 0;
      break;
  }
  m_uHostSchemeCount = 0;
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Shared);
  while (SchemeData* pScheme = it.Next()) {
    // A private match may use a scheme of any type, so its table is unfiltered. Skipping before
    // the limit check means the warning appears for a scheme that would really have been listed.
    if (m_uMatchType != kMatch_Private && pScheme->GetGameType() != gameType) continue;
    if (m_uHostSchemeCount >= kMaxHostSchemes) {
      g_PlobsVAZ_LogContext.Warning().PrintF("Custom match: more than %u schemes qualify; the rest are left out\n",
                                             kMaxHostSchemes);
      break;
    }
    m_HostSchemes[m_uHostSchemeCount] = ZymPtr<SchemeData>(pScheme);
    m_HostSchemeNames[m_uHostSchemeCount] = DisplayNameOf(pScheme->GetTitle());
    ++m_uHostSchemeCount;
  }
  // For a private match the mode follows from the chosen scheme, the reverse of the switch above,
  // so it has to wait until the table is filled. An index with no scheme counts as type 0 here and
  // is refused later in StartLobby.
  if (m_uMatchType == kMatch_Private) {
    const SchemeData* pChosen = GetHostScheme(m_uHostSchemeIndex);
    switch (pChosen ? pChosen->GetGameType() : 0) {
      case 1:
        m_uSchemeMode = 2;
        m_uGameMode = 1;
        break;
      case 2:
        m_uSchemeMode = 1;
        m_uGameMode = 12;
        break;
      default:
        m_uSchemeMode = 0;
        m_uGameMode = 2;
        break;
    }
  }
}

void CustomMatchSetUp::Update_Wait_User_HostReq() {
  const int32_t option = GenericScreen::GetOptionEx(kAskAlert);
  if (option == 1) {
    GenericScreen::HideAlertEx(kAskAlert);
    Show(kHostAlert, "WiFi.Pen.StartLobby");
    ComputeHostParameters();
    m_pStep = &CustomMatchSetUp::Update_WaitSessionHost;
  } else if (option == 2) {
    GenericScreen::HideAlertEx(kAskAlert);
    m_pStep = &CustomMatchSetUp::Update_Idle;
  }
}

void CustomMatchSetUp::Update_WaitSessionHost() { m_pStep = &CustomMatchSetUp::Update_Wait_StartLobby; }

void CustomMatchSetUp::Update_Wait_StartLobby() { StartLobby(); }

void CustomMatchSetUp::StartLobby() {
  const SchemeData* pScheme = GetHostScheme(m_uHostSchemeIndex);
  if (!pScheme) {
    // No scheme of the chosen kind: the lobby cannot be published.
    g_PlobsVAZ_LogContext.Warning().PrintF("Custom match: no scheme %u of %u to host with\n", m_uHostSchemeIndex,
                                           m_uHostSchemeCount);
    m_pStep = &CustomMatchSetUp::Update_Fail_StartLobby_1;
    return;
  }
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    pData->SetupWifi();
    CommonGameData::SetScheme(pScheme);
    CommonGameData::SetRandomSeed((uint32_t)ZymGetHiresTime());
  }
  // The step moves on when net::IsInfra() holds; until then Update_Wait_StartLobby stays current
  // and calls this again.
  if (net::IsInfra()) m_pStep = &CustomMatchSetUp::Update_Wait_InfraLobby_1;
  g_uRopeRaceFannyLevel = WiFiData::kNoRopeRace;
}

void CustomMatchSetUp::Update_Wait_InfraLobby_1() {
  net::finder.Init(WiFiData::GetHostDataDesc());
  // One slot is added to the players choice: a choice of 3 with no private slots opens 4 public
  // ones.
  net::finder.SetOpenPubSlots((int32_t)(m_uHostPlayers + 1 - m_uHostPrivateSlots));
  net::finder.SetOpenPriSlots((int32_t)m_uHostPrivateSlots);
  net::finder.Publish();
  net::session.Init(net::finder, false);
  net::hPlayer player;
  player.Init(net::session, net::gamer);
  m_pStep = &CustomMatchSetUp::Update_Wait_InfraLobby_2;
}

void CustomMatchSetUp::Update_Wait_InfraLobby_2() {
  if (net::session.IsBusy()) return;
  if (net::session.IsDead()) {
    m_pStep = &CustomMatchSetUp::Update_Fail_StartLobby_1;
    return;
  }
  GenericScreen::HideAlertEx(kHostAlert);
  GiveWayToLobby();
}

// Takes down both the published game and the session, then reuses the host alert's identifier for
// the error text, which is why the pending alert is hidden first.
void CustomMatchSetUp::Update_Fail_StartLobby_1() {
  net::finder.Kill();
  net::finder.Done();
  net::session.Kill();
  net::session.Done();
  g_uRopeRaceFannyLevel = WiFiData::kNoRopeRace;
  GenericScreen::HideAlertEx(kHostAlert);
  Show(kHostAlert, "WiFi.Err.StartLobby");
  m_pStep = &CustomMatchSetUp::Update_Fail_StartLobby_2;
}

void CustomMatchSetUp::Update_Fail_StartLobby_2() {
  const int32_t option = GenericScreen::GetOptionEx(kHostAlert);
  if (option == 1 || option == 2) {
    GenericScreen::HideAlertEx(kHostAlert);
    m_pStep = &CustomMatchSetUp::Update_Idle;
  }
}
