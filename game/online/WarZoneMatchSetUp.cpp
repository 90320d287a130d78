/*
 * Searches for a war-zone match and, when the tries run out, offers to host one. LogicUpdate runs
 * the step in m_pStep, and the steps share the global net::session and net::finder. A search
 * succeeds only when the host's message names this gamer. Hosting gathers the schemes whose names
 * start with kWarZonePrefix, picks one by the clock, publishes it through the finder and waits for
 * the session. Both ways end by popping the set-up and pushing the ranked lobby; a failed hosting
 * ends both net objects and returns to idle once acknowledged.
 */
#include "online/WarZoneMatchSetUp.h"

#include <cstring>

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
#include "net/SessionMessages.h"
#include "net/hPlayer.h"
#include "net/net.h"
#include "profile/UserProfileMan.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "steamservice/api/ILobbyService.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WarZoneMatchSetUp, XEntityClass, XboxLiveMatchSetUp, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x2A5C36C4, 0x3659, 0x4857, 0x8C5A, 0xC5DBA9F5CD14);
ZYM_INTERFACE_MAP(WarZoneMatchSetUp, ZYM_INTERFACE(IXSerializable));

namespace {
void ShowWarZoneAlert(const char* pId, const char* pKey) {
  GenericScreen::ShowAlertEx(pId, pKey, "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}
// A translatable title holds a text key and is looked up; any other title is used as it stands.
// Null gives an empty name.
XString WarZoneSchemeName(const StringName* pTitle) {
  if (!pTitle) return XString("");
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}
// The game clock of the last logic step.
uint32_t l_uClock = 0;
}  // namespace

WarZoneMatchSetUp::WarZoneMatchSetUp() = default;

WarZoneMatchSetUp::~WarZoneMatchSetUp() = default;

void WarZoneMatchSetUp::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<WarZoneMatchSetUp>(), "WarZoneMatchSetUp");
}

// Checked against the count, not the array's size, because entries past the count may be left from
// an earlier, longer gathering.
SchemeData* WarZoneMatchSetUp::GetWarZoneScheme(uint32_t i) const {
  return i < m_uWarZoneSchemeCount ? m_WarZoneSchemes[i].Get() : nullptr;
}

const XString& WarZoneMatchSetUp::GetWarZoneSchemeName(uint32_t i) const {
  // Static, so the returned reference stays valid after the call.
  static const XString s_empty("");
  return i < m_uWarZoneSchemeCount ? m_WarZoneSchemeNames[i] : s_empty;
}

void WarZoneMatchSetUp::Initialize() {
  // Set before the base class initializes, so that it runs with the war-zone match type in place.
  m_uMatchType = kMatch_WarZone;
  XboxLiveMatchSetUp::Initialize();
  net::Startup(1);
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetupWifi();
  m_uChosenScheme = 0;
  m_uLandscapeChoice = 0;
  m_pLandscapeBuffer = nullptr;
  m_uLandscapeBufferSize = 0;
}

void WarZoneMatchSetUp::CleanUp() {
  HideSetUpAlerts();
  XboxLiveMatchSetUp::CleanUp();
}

int32_t WarZoneMatchSetUp::LogicUpdate(uint32_t time) {
  l_uClock = time;
  // While a network error is being handled, the steps and the base update are paused and this
  // screen's alerts are hidden.
  if (WiFiError::IsBusy()) {
    HideSetUpAlerts();
    return 16;
  }
  // A step may pop this screen, and m_bPopped is still read after it, so a reference is held until
  // the function returns.
  ZymPtr<WarZoneMatchSetUp> pHold(this);
  (this->*m_pStep)();
  if (m_bPopped) return 16;
  XboxLiveMatchSetUp::LogicUpdate(time);
  return 16;
}

void WarZoneMatchSetUp::Start() {
  ShowWarZoneAlert(kAskAlert, "WiFi.Req.Search");
  m_pStep = &WarZoneMatchSetUp::Update_Wait_SearchReq;
}

void WarZoneMatchSetUp::Update_Idle() {
  if (GenericScreen::GetOptionEx(kSearchAlert) == 1) GenericScreen::HideAlertEx(kSearchAlert);
}

void WarZoneMatchSetUp::Update_Wait_SearchReq() {
  const int32_t option = GenericScreen::GetOptionEx(kAskAlert);
  if (option == 1) {
    GenericScreen::HideAlertEx(kAskAlert);
    ShowWarZoneAlert(kSearchAlert, "WiFi.Pen.Searching");
    m_uAttempts = 0;
    m_pStep = &WarZoneMatchSetUp::Update_Search;
  } else if (option == 2) {
    GenericScreen::HideAlertEx(kAskAlert);
    m_uAttempts = 0;
    m_pStep = &WarZoneMatchSetUp::Update_Idle;
  }
}

// Starts one search. The player handle is local and not kept; the outcome is watched on
// net::session.
void WarZoneMatchSetUp::Update_Search() {
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  net::hPlayer player;
  player.Init(net::session, net::gamer);
  m_pStep = &WarZoneMatchSetUp::Update_Wait_Session_1;
}

void WarZoneMatchSetUp::Update_Wait_Session_1() {
  if (net::session.IsBusy()) return;
  if (net::session.IsDead()) {
    // The dead session is given up and the game mode set back to offline before another try, which
    // switches to lobby mode again.
    net::session.Done();
    if (WiFiGame::GetMode() != WiFiGame::kMode_Offline) WiFiGame::Reset(WiFiGame::kMode_Offline);
    // The counter starts at 0 and the test passes for 0 up to kSearchRetries. With a value of 3,
    // four more searches would follow the first before the player is asked to host.
    if (m_uAttempts <= kSearchRetries) {
      ++m_uAttempts;
      m_pStep = &WarZoneMatchSetUp::Update_Search;
    } else {
      GenericScreen::HideAlertEx(kSearchAlert);
      ShowWarZoneAlert(kAskAlert, "WiFi.Req.Host");
      m_pStep = &WarZoneMatchSetUp::Update_Wait_HostReq;
    }
    return;
  }
  m_pStep = &WarZoneMatchSetUp::Update_Wait_Session_2;
}

// A running session is not enough to enter the lobby: this step waits until the host's message
// names this gamer. If the session dies here, the search ends in idle without another try.
void WarZoneMatchSetUp::Update_Wait_Session_2() {
  if (net::session.IsDead()) {
    GenericScreen::HideAlertEx(kSearchAlert);
    m_pStep = &WarZoneMatchSetUp::Update_Idle;
    return;
  }
  if (net::session.IsBusy()) return;
  net::hMessage message = net::session.RecvMessage(SessionMessages::kType_NewPlayer, SessionMessages::kType_NewPlayer);
  if (!message.IsValid()) return;
  // Only the session's host may name the gamer that joins.
  const uint64_t host = g_LobbyService->GetLobbyOwnerID();
  const uint64_t sender = message.GetSender();
  SessionMessages::Rights rights;
  rights.m_starter = host;
  rights.m_host = host;
  SessionMessages::IdOnly joined;
  if (SessionMessages::Read(message, rights, &joined) != SessionMessages::kStatus_Ok) return;
  // Without a known lobby owner no sender can be matched, so the message is dropped and the wait
  // goes on.
  if (host == ILobbyService::kNoId || sender != host) {
    g_PlobsVAZ_LogContext.Warning().PrintF("War-zone set-up: a new-player message not from the host is ignored\n");
    return;
  }
  // The host's message may name another gamer; then this step keeps waiting for its own.
  if (joined.m_id != net::gamer.GetId()) return;
  GenericScreen::HideAlertEx(kSearchAlert);
  m_pStep = &WarZoneMatchSetUp::Update_Idle;
  PopSetUp();
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetupWifi();
  // The game type belongs to the scheme, which the host sends later; with
  // none yet there is nothing to mark.
  if (CommonGameData::c_pTheInstance && CommonGameData::GetScheme())
    CommonGameData::SetGameType(kWarZoneGameType);
  else
    g_PlobsVAZ_LogContext.Message().PrintF("War-zone set-up: no scheme yet to mark as a war-zone game\n");
  if (CommonGameData::c_pTheInstance) CommonGameData::SetTheme(kWarZoneTheme);
  PushRankedLobby();
}

void WarZoneMatchSetUp::Update_Wait_HostReq() {
  const int32_t option = GenericScreen::GetOptionEx(kAskAlert);
  if (option == 2) {
    GenericScreen::HideAlertEx(kAskAlert);
    m_pStep = &WarZoneMatchSetUp::Update_Idle;
    return;
  }
  if (option != 1) return;
  GenericScreen::HideAlertEx(kAskAlert);
  ShowWarZoneAlert(kHostAlert, "WiFi.Pen.StartLobby");
  m_uLandscapeKind = 0;
  m_uLandscapeSlots = 2;
  // Holds one more than the number of open public slots: 2 here is published as 2 - 1 = 1 by
  // Update_Wait_HostedLobby_1.
  m_uPublicSlotsPlusOne = 2;
  m_uPrivateSlots = 0;
  // The gathering starts again from zero for each hosting attempt.
  m_uWarZoneSchemeCount = 0;
  const size_t prefix = std::strlen(kWarZonePrefix);
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Shared);
  while (SchemeData* pScheme = it.Next()) {
    const StringName* pTitle = pScheme->GetTitle();
    const char* pName = pTitle && pTitle->GetName().c_str() ? pTitle->GetName().c_str() : "";
    // The prefix is compared with the raw title, not with the translated name that is stored for
    // display. A missing title is compared as an empty string.
    if (std::strncmp(pName, kWarZonePrefix, prefix) != 0) continue;
    // Tested before the entry is written, so the index stays below kMaxWarZoneSchemes.
    if (m_uWarZoneSchemeCount >= kMaxWarZoneSchemes) {
      g_PlobsVAZ_LogContext.Warning().PrintF("War-zone set-up: more than %u war-zone schemes; the rest are left out\n",
                                             kMaxWarZoneSchemes);
      break;
    }
    m_WarZoneSchemes[m_uWarZoneSchemeCount] = ZymPtr<SchemeData>(pScheme);
    m_WarZoneSchemeNames[m_uWarZoneSchemeCount] = WarZoneSchemeName(pTitle);
    ++m_uWarZoneSchemeCount;
  }
  // Must come before the remainder below, which would divide by zero with no schemes.
  if (m_uWarZoneSchemeCount == 0) {
    // Nothing to host with: reported as a lobby that could not start.
    g_PlobsVAZ_LogContext.Warning().PrintF("War-zone set-up: no war-zone scheme to host with\n");
    m_pStep = &WarZoneMatchSetUp::Update_LobbyFailed;
    return;
  }
  // Picks a scheme by the time of the last logic step: with 3 schemes and a clock of 10007, 10007
  // % 3 = 2 chooses the third.
  m_uChosenScheme = l_uClock % m_uWarZoneSchemeCount;
  m_pStep = &WarZoneMatchSetUp::Update_Host;
}

void WarZoneMatchSetUp::Update_Host() { m_pStep = &WarZoneMatchSetUp::Update_Wait_StartLobby; }

void WarZoneMatchSetUp::Update_Wait_StartLobby() {
  // Update_Wait_HostReq sets the kind to 0 and Initialize sets the choice to 0; the lobby starts
  // only while both hold.
  if (m_uLandscapeKind == 0 && m_uLandscapeChoice == 0) StartLobby();
}

void WarZoneMatchSetUp::StartLobby() {
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    pData->SetupWifi();
    // If the chosen index has no scheme, the current scheme is left as it is.
    if (const SchemeData* pScheme = GetWarZoneScheme(m_uChosenScheme)) CommonGameData::SetScheme(pScheme);
    CommonGameData::SetRandomSeed((uint32_t)ZymGetHiresTime());
  }
  if (net::IsInfra()) m_pStep = &WarZoneMatchSetUp::Update_Wait_HostedLobby_1;
  g_uRopeRaceFannyLevel = WiFiData::kNoRopeRace;
}

// Runs once. The finder gets its data description and slot counts before Publish, and the session
// is then made from that finder; the local gamer is added last.
void WarZoneMatchSetUp::Update_Wait_HostedLobby_1() {
  net::finder.Init(WiFiData::GetHostDataDesc());
  net::finder.SetOpenPubSlots((int32_t)(m_uPublicSlotsPlusOne - 1));
  net::finder.SetOpenPriSlots((int32_t)m_uPrivateSlots);
  net::finder.Publish();
  net::session.Init(net::finder, false);
  net::hPlayer player;
  player.Init(net::session, net::gamer);
  m_pStep = &WarZoneMatchSetUp::Update_Wait_HostedLobby_2;
}

// Waits for the session to settle. A dead one leads to the failure step, a live one to the ranked
// lobby.
void WarZoneMatchSetUp::Update_Wait_HostedLobby_2() {
  if (net::session.IsBusy()) return;
  if (net::session.IsDead()) {
    m_pStep = &WarZoneMatchSetUp::Update_LobbyFailed;
    return;
  }
  GenericScreen::HideAlertEx(kHostAlert);
  m_pStep = &WarZoneMatchSetUp::Update_Idle;
  PopSetUp();
  if (CommonGameData::c_pTheInstance) CommonGameData::SetTheme(kWarZoneTheme);
  PushRankedLobby();
}

// Also reached when no scheme was found, before a finder or session was set up for this attempt.
// Each object is killed before Done gives it up.
void WarZoneMatchSetUp::Update_LobbyFailed() {
  net::finder.Kill();
  net::finder.Done();
  net::session.Kill();
  net::session.Done();
  g_uRopeRaceFannyLevel = WiFiData::kNoRopeRace;
  // The failure message reuses the id of the "starting" alert, so that one is hidden first.
  GenericScreen::HideAlertEx(kHostAlert);
  ShowWarZoneAlert(kHostAlert, "WiFi.Err.StartLobby");
  m_pStep = &WarZoneMatchSetUp::Update_Ack_Failure;
}

void WarZoneMatchSetUp::Update_Ack_Failure() {
  const int32_t option = GenericScreen::GetOptionEx(kHostAlert);
  // Either button acknowledges the failure; the player can then press Start again.
  if (option == 1 || option == 2) {
    GenericScreen::HideAlertEx(kHostAlert);
    m_pStep = &WarZoneMatchSetUp::Update_Idle;
  }
}
