#include "online/MatchDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "XApp/MouseEventMessage.h"
#include "XBase/ZymClock.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontEndService.h"
#include "golf/RuvaFlagMan.h"
#include "golf/WeaponsService.h"
#include "hud/HudService.h"
#include "input/RawInputTranslator.h"
#include "input/VPadStatus.h"
#include "match/LobbyHandshake.h"
#include "match/MatchDriverFile.h"
#include "match/WiFiData.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "net/hDataPage.h"
#include "net/hFinder.h"
#include "net/hSession.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tFinder.h"
#include "net/tMatron.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tSession.h"
#include "online/MatchDriverMenuWalk.h"
#include "online/PCMultiPlayerScreen.h"
#include "online/WiFiLobbyScreen.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "scorecard/ScorecardService.h"
#include "screens/foyer/AttractScreen.h"
#include "steam/SteamApi.h"
#include "steamservice/NetSteam.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

extern bool g_bSteamEnabled;

namespace {

net::tRealm l_driverRealm("MatchDriver");

void DriverWarn(const char* pWhere, const std::string& text) {
  net::tScope scope(nullptr, l_driverRealm, pWhere);
  scope.Warn("%s\n", text.c_str());
}

// What the driver did, on the standard output, for whoever runs it.
void DriverSay(const std::string& text) {
  std::printf("MatchDriver: %s\n", text.c_str());
  std::fflush(stdout);
}

// The team this process plays: a clone of the profile's first golfer, or a
// new golfer team when the profile holds none; one creature, no alliance,
// played on this machine.
ZymPtr<TeamData> MakeOwnTeam() {
  ZymPtr<TeamData> pTeam;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  while (TeamData* pSource = it.Next())
    if (pSource->GetGolfer()) {
      pTeam = static_cast<TeamData*>(pSource->CreateClone());
      break;
    }
  if (!pTeam) {
    pTeam = UserProfileMan::CreateGolferTeam();
    if (!pTeam) return pTeam;
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName("Golfer");
    pTeam->SetTitle(pTitle);
    pTeam->m_PlobNames.Edit(1)[0] = "Golfer";
  }
  pTeam->SetAlliedGroup(0);
  pTeam->SetNumPlobs(1);
  pTeam->SetControl(0);
  return pTeam;
}

// Time between two searches of a joiner that found no session yet.
constexpr uint32_t kSearchRetryMs = 1000;
// The lobby this driver publishes or looks for.
constexpr int32_t kMaxPlayers = 2;
// How long a lobby button is held, and then left up, so that the screen
// that reads it sees it go down and come up again.
constexpr uint32_t kPulseMs = 150;

}  // namespace

MatchDriver::MatchDriver() = default;

MatchDriver::~MatchDriver() { Close(); }

bool MatchDriver::Open(const MatchDriverFile& file) {
  Close();
  m_pTrace = std::fopen(file.GetTrace().c_str(), "wb");
  if (!m_pTrace) {
    DriverWarn("Open", "the match trace " + file.GetTrace() + " could not be written");
    return false;
  }
  m_checks = 0;
  m_bHeld = false;
  m_hunksNow = 0;
  return true;
}

void MatchDriver::Flush(uint32_t hunksTaken) {
  if (!m_bHeld || !m_pTrace) return;
  m_held.m_uHunks = hunksTaken - m_hunksAtHeld;
  const std::string line = MatchDriverTrace::Format(m_held);
  if (std::fwrite(line.data(), 1, line.size(), m_pTrace) != line.size() || std::fflush(m_pTrace) != 0)
    DriverWarn("Flush", "the match trace could not be written");
  m_bHeld = false;
}

void MatchDriver::Note(const WiFiGame::Match& match) {
  if (!m_pTrace) return;
  m_hunksNow = match.m_hunksTaken;
  if (match.m_checks == m_checks) return;
  // A new check: the repair after the one held has ended.
  Flush(match.m_hunksTaken);
  m_checks = match.m_checks;
  const WiFiGame::Verdict& v = match.m_lastVerdict;
  m_held = MatchDriverTrace::Check{};
  m_held.m_uNumber = m_checks - 1;
  m_held.m_Own = match.m_lastOwn;
  m_held.m_bInStep = v.m_bInStep;
  if (!v.m_bInStep && v.m_source >= 0 && static_cast<uint32_t>(v.m_source) < match.m_peers.m_count)
    m_held.m_uSource = match.m_peers.m_peers[v.m_source].m_id;
  m_hunksAtHeld = match.m_hunksTaken;
  m_bHeld = true;
}

void MatchDriver::Close() {
  if (!m_pTrace) return;
  Flush(m_hunksNow);
  std::fclose(m_pTrace);
  m_pTrace = nullptr;
}

MatchDriver* MatchDriver::Game() {
  static bool s_read = false;
  static MatchDriver s_driver;
  static bool s_bLive = false;
  if (!s_read) {
    s_read = true;
    const char* pPath = std::getenv(MatchDriverFile::kEnvName);
    if (!pPath || !*pPath) return nullptr;
    auto pFile = std::make_unique<MatchDriverFile>();
    std::string error;
    if (!pFile->Load(pPath, error)) {
      DriverWarn("Game", error);
      return nullptr;
    }
    if (!s_driver.Open(*pFile)) return nullptr;
    s_driver.m_pFile = std::move(pFile);
    if (s_driver.m_pFile->GetMenu() != MatchDriverFile::kMenu_None)
      s_driver.m_pWalk = std::make_unique<MatchDriverMenuWalk>(s_driver.m_pFile->GetMenu(), s_driver.m_pTrace);
    s_bLive = true;
  }
  return s_bLive ? &s_driver : nullptr;
}

void MatchDriver::Step(const WiFiGame::Match& match) {
  if (MatchDriver* p = Game()) p->Note(match);
}

void MatchDriver::Tick() {
  MatchDriver* p = Game();
  if (!p || !p->m_pFile || p->m_eStep == kStep_Done) return;
  if (!p->m_pFile->IsObserver()) {
    p->Play();
  } else {
    const std::string why = p->m_observer.Look(*p->m_pFile, ZymGetSystemTime());
    if (!why.empty()) p->Quit(why.c_str());
  }
  p->SetIdle(p->WaitsAlone());
}

bool MatchDriver::WaitsAlone() const {
  if (m_eStep == kStep_Done) return false;
  // Only the owner of a lobby waits for others to come to it: a process
  // that comes, or plays, steps for itself.
  const NetSteam* pSteam = NetSteam::PeekInstance();
  if (!pSteam || !pSteam->IsInLobby() || !pSteam->IsThisMyLobby() || pSteam->GetLobbyMemberCount() > 1) return false;
  if (m_pWalk) return m_pWalk->IsInLobby();
  if (m_pFile->IsObserver()) return !WiFiGame::Current().m_bInPlay;
  return m_eStep == kStep_WaitPeer || m_eStep == kStep_Lobby;
}

void MatchDriver::SetIdle(bool idle) {
  if (idle == m_bIdle) return;
  m_bIdle = idle;
  SteamAPI_SetStepIdle(idle);
  DriverSay(idle ? "alone in its lobby: idle until another process comes" : "steps for itself again");
}

void MatchDriver::BeforeSummary(WiFiGame::Match& match) {
  MatchDriver* p = Game();
  if (!p || !p->m_pFile || p->m_pFile->IsObserver()) return;
  // The peer that led the turn just ended keeps its snapshot whole.
  const WiFiGame::Peer* pLocal = match.m_peers.Local();
  if (pLocal && match.m_pipId == pLocal->m_id) return;
  if (ApplyFault(*p->m_pFile, match.m_checks, match.m_snap))
    DriverSay("forced a fault into check " + std::to_string(match.m_checks));
}

bool MatchDriver::ApplyFault(const MatchDriverFile& file, uint32_t check, DataSnapshot& snapshot) {
  for (const MatchDriverFile::Fault& f : file.GetFaults()) {
    if (f.m_uTurn != check) continue;
    const bool bLand = f.m_ePart == MatchDriverFile::kPart_Landscape;
    const uint32_t size = bLand ? snapshot.GetLandSize() : snapshot.GetSnapSize();
    const uint8_t* pData = bLand ? snapshot.GetLandData() : snapshot.GetSnapData();
    if (!pData || f.m_uByte >= size) {
      DriverWarn("ApplyFault", "the fault of line " + std::to_string(f.m_uLine) + " lies past the end of the part");
      return false;
    }
    const uint8_t flipped = static_cast<uint8_t>(pData[f.m_uByte] ^ (1u << f.m_uBit));
    const bool bDone =
        bLand ? snapshot.SetLandData(f.m_uByte, 1, &flipped) : snapshot.SetSnapData(f.m_uByte, 1, &flipped);
    if (!bDone) return false;
    snapshot.RecalcCrcs();
    return true;
  }
  return false;
}

uint32_t MatchDriver::TurnOf(const WiFiGame::Match& match) {
  return match.m_robin > match.m_peers.m_count ? match.m_robin - match.m_peers.m_count : 0;
}

uint32_t MatchDriver::ButtonsAt(const MatchDriverFile& file, uint32_t turn, uint32_t step) {
  uint32_t start = 0;
  for (const MatchDriverFile::Shot& shot : file.GetShots()) {
    if (shot.m_uTurn != turn) continue;
    if (step < start + shot.m_uSteps) return shot.m_uButtons;
    start += shot.m_uSteps;
  }
  return 0;
}

void MatchDriver::Quit(const char* pWhy) {
  SetButtons(0);
  DriverSay(pWhy);
  Close();
  m_eStep = kStep_Done;
  // The way out takes steps of its own.
  SetIdle(false);
  GameFlowService::Instance().ChangeStateRequest(GameFlow::kRequest_Quit);
}

void MatchDriver::WalkStep() {
  // The walk writes to the trace, which Quit closes: it takes no step after.
  if (m_pWalk->Step() != MatchDriverMenuWalk::kResult_Walking) Quit(m_pWalk->GetWhy().c_str());
}

void MatchDriver::SetButtons(uint32_t buttons) {
  if (buttons == m_uButtons) return;
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (!pInput) return;
  VPadStatus* pPad = pInput->GetPad(0);
  if (!pPad) return;
  pPad->m_uButtons = (pPad->m_uButtons & ~m_uButtons) | buttons;
  m_uButtons = buttons;
}

void MatchDriver::StartFinder() {
  net::finder.Init(WiFiData::GetHostDataDesc());
  net::hDataPage page = net::finder.GetDataPage();
  page.SetSint32("aMaxPlayers", kMaxPlayers);
  page.SetSint32("aSchemeMode", NetSteam::kScheme_Beginner);
  page.SetSint32("aPlayMode", m_pFile->GetStyle() == MatchDriverFile::kStyle_Ranked ? NetSteam::kStyle_Ranked
                                                                                    : NetSteam::kStyle_JustForFun);
  net::hString rank;
  rank.Init(m_pFile->GetSession().c_str());
  page.SetString("aRank", rank);
  // A search looks for lobbies of as many players as its open slots.
  net::finder.SetOpenPubSlots(kMaxPlayers);
  if (m_pFile->GetRole() == MatchDriverFile::kRole_Host) {
    net::finder.Publish();
    net::session.Init(net::finder, false);
    m_eStep = kStep_WaitSession;
  } else {
    net::finder.Discover();
    m_eStep = kStep_WaitFound;
  }
}

void MatchDriver::SetUpHole() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const ZymPtr<TeamData> teams[1] = {MakeOwnTeam()};
  if (!pData || !teams[0]) return Quit("no team could be made: no match");
  pData->SetupCustomRuvaGame(m_pFile->GetCourse() - 1, m_pFile->GetHole() - 1, m_pFile->GetHole() - 1, true, teams, 1);
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  // The hole's landscape comes from its level on every peer: the host hands
  // out no landscape of its own.
  if (m_pFile->GetRole() == MatchDriverFile::kRole_Host) WiFiGame::SetLandData(nullptr, 0);
  if (m_pFile->UsesOpenLobby()) {
    WiFiLobbyScreen::ScreenStackPush();
    DriverSay("session open, hole set up, open lobby on the screen");
    m_eStep = kStep_Lobby;
    return;
  }
  DriverSay("session open, hole set up");
  m_eStep = kStep_WaitPeer;
}

void MatchDriver::LobbyStep(uint32_t now) {
  LobbyHandshake& lobby = WiFiLobbyScreen::Lobby();
  // The lobby's start runs once and leaves it without a step: it has
  // entered play.
  if (lobby.m_play && lobby.m_update == nullptr) {
    SetButtons(0);
    DriverSay("the open lobby entered play");
    m_eStep = kStep_Playing;
    return;
  }
  if (WiFiError::IsBusy()) return Quit("the open lobby met a network error: no match");
  if (now < m_uPulseAt) return;
  m_uPulseAt = now + kPulseMs;
  if (m_uButtons != 0) return SetButtons(0);
  // Both players must be in the lobby's table before either is ready: a
  // host alone would start a match of one.
  if (lobby.m_player_count < 2) return;
  if (lobby.m_update == &LobbyHandshake::Update_Idle && lobby.m_token != 0) return SetButtons(VPadStatus::kTriangle);
  const WiFiGame::Match& m = WiFiGame::Current();
  NetSteam* pSteam = NetSteam::GetInstance();
  const bool bConnected = m.m_peers.m_count >= 2 && pSteam && pSteam->AreConnectionsReady();
  if (m_pFile->GetRole() == MatchDriverFile::kRole_Host && bConnected &&
      lobby.m_update == &LobbyHandshake::Update_Wait_Ready_2 && lobby.AllReady())
    return SetButtons(VPadStatus::kCross);
}

void MatchDriver::PlayStep(const WiFiGame::Match& m) {
  // The hole's intro: clicks as the player gives them, pressed in one step
  // and let go in the next, for as long as it runs; the first skips the
  // fly-over, each later one closes a help text.
  uint32_t introState = 0;
  const bool bIntro = HudService::Instance().IsIntroSequenceInProgress(introState);
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if ((bIntro || m_bClickDown) && pInput) {
    m_bClickDown = !m_bClickDown;
    MouseEventMessage message(
        m_bClickDown ? MouseEventMessage::kEventButtonPress : MouseEventMessage::kEventButtonRelease, 0, 0, 0, 0.0f,
        0.0f, 0.0f);
    pInput->HandleMessage(&message);
  }
  // The shots of the turns this peer leads.
  const bool bLead = m.m_state == WiFiGame::kState_Kick_Lturn || m.m_state == WiFiGame::kState_Exec_Lturn;
  if (!bLead) return SetButtons(0);
  const uint32_t turn = TurnOf(m);
  if (turn != m_uTurn) {
    m_uTurn = turn;
    m_uTurnStep = 0;
    m_bAiming = false;
    m_chooser.NewTurn();
  }
  // The hot-seat banner of the turn is answered with Cross, pressed in one
  // step and let go in the next; the shots start once the creature is in
  // its turn, and start again while it still is after the last of them
  // (a press that came before the creature took input).
  TurnsService* pTurn = TurnsService::Running();
  const uint32_t phase = pTurn ? pTurn->GetTurnState() : TurnLogic::None;
  if (phase == TurnLogic::HotSeat) {
    if (m_pFile->PlaysStrokes()) {
      // The banner goes when Cross comes up; pressed again before the turn
      // is seen, Cross would reach the golfer as the start of its stroke,
      // whose bar then keeps it from turning. So one step down, three up.
      m_bBannerDown = m_uBannerStep++ % 4 == 0;
    } else {
      m_bBannerDown = !m_bBannerDown;
    }
    return SetButtons(m_bBannerDown ? uint32_t{VPadStatus::kCross} : 0u);
  }
  m_bBannerDown = false;
  m_uBannerStep = 0;
  if (m_pFile->PlaysStrokes()) {
    const StrokeChooser::View view = SeeStroke(phase);
    const uint32_t plans = m_chooser.GetPlans();
    SetButtons(m_chooser.Step(view));
    if (m_chooser.GetPlans() != plans) {
      char text[160];
      std::snprintf(text, sizeof text, "stroke of turn %u: club %u from %.1f to the flag at %.1f, power %.3f", turn,
                    view.m_uClub, double(view.m_fGolferX), double(view.m_fFlagX), double(m_chooser.GetTarget()));
      DriverSay(text);
    }
    return;
  }
  if (!m_bAiming && phase != TurnLogic::InTurn) return SetButtons(0);
  m_bAiming = true;
  if (phase == TurnLogic::InTurn && m_uTurnStep >= StepsOf(*m_pFile, turn)) m_uTurnStep = 0;
  SetButtons(ButtonsAt(*m_pFile, turn, m_uTurnStep));
  ++m_uTurnStep;
}

StrokeChooser::View MatchDriver::SeeStroke(uint32_t turnState) {
  StrokeChooser::View v;
  v.m_bInTurn = turnState == TurnLogic::InTurn;
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  XVector3 flag;
  if (!p || !RuvaFlagMan::GetRunningFlagPosition(flag)) {
    v.m_bInTurn = false;
    return v;
  }
  const bool bStroke = p->m_eState == Plob::RuvaPowerBar;
  v.m_bCharging = bStroke && p->m_uStateStep == Plob::kStrokePowerBar;
  // An aim press brings the power bar up; until fire raises it the golfer
  // still aims.
  v.m_bIdle = (p->m_eState == Plob::Idle || (v.m_bCharging && p->m_fPowerBarLevel == 0.0f)) &&
              (p->m_uFlags & Plob::kFlagOnGround) != 0 &&
              (p->m_uFlags2 & (Plob::kFlag2WalkLeft | Plob::kFlag2WalkRight)) == 0;
  v.m_fBar = p->m_fPowerBarLevel;
  v.m_bReleased = (bStroke && (p->m_uStateStep == Plob::kStrokeSwing || p->m_uStateStep == Plob::kStrokeStrike)) ||
                  p->m_eState == Plob::FiringWeapon || p->m_eState == Plob::InShot;
  v.m_fStruck = p->m_fFingerPowerLevel;
  v.m_fGolferX = p->GetPosition().x;
  v.m_fFlagX = flag.x;
  v.m_bFacingRight = p->m_eFacing == 1;
  v.m_fAim = p->m_fAimAngle;
  v.m_uClub = WeaponsService::Instance().GetCurrentClub();
  return v;
}

bool MatchDriver::HoleSettled(uint32_t turnState, const WiFiGame::Match& m) {
  if (turnState != TurnLogic::EndingGame2 && turnState != TurnLogic::ExitingRound) return false;
  if (m.m_state == WiFiGame::kState_Wait_Reset) return true;
  // A match that plays on waits for its next round; one that left play
  // passes the round states on its way to the end of the session.
  return m.m_bGoPlay && (m.m_state == WiFiGame::kState_Init_Round || m.m_state == WiFiGame::kState_Wait_Round) &&
         !m.m_bGoRound && !m.m_bInRound;
}

void MatchDriver::TraceEnd(const char* pStage, const WiFiGame::Match& m) {
  if (!m_pTrace) return;
  // The last check goes first: the end follows it.
  Flush(m_hunksNow);
  MatchDriverTrace::End end;
  end.m_Stage = pStage;
  end.m_uTurn = TurnsService::Instance().GetTurnState();
  end.m_Match = WiFiGame::GetStateName(m.m_state);
  end.m_uMode = m.m_mode;
  end.m_bInPlay = m.m_bInPlay;
  const std::string line = MatchDriverTrace::Format(end);
  if (std::fwrite(line.data(), 1, line.size(), m_pTrace) != line.size() || std::fflush(m_pTrace) != 0)
    DriverWarn("TraceEnd", "the match trace could not be written");
  std::string teams;
  if (TurnsService* pTeams = TurnsService::Teams())
    for (uint32_t i = 0; i < pTeams->GetNumTeams() && i < TeamLogic::kMaxTeams; ++i)
      teams += ", team " + std::to_string(i) + " " + std::to_string(pTeams->GetTeamNumTurns(i)) + " strokes " +
               (pTeams->GetTeamBallInPlay(i) ? "in play" : "holed");
  DriverSay("end " + std::string(pStage) + ": turn state " + std::to_string(end.m_uTurn) + ", match " + end.m_Match +
            ", mode " + std::to_string(end.m_uMode) + teams);
}

void MatchDriver::SayStates(const WiFiGame::Match& m) {
  // Each change of the match's, the turn logic's or the game flow's state,
  // so that a run that stops shows where.
  TurnsService* pTurn = TurnsService::Running();
  uint32_t state = 0;
  const uint32_t turn = pTurn ? pTurn->GetTurnState() : TurnLogic::None;
  const int32_t flow = GameFlowService::Instance().GetState(state) ? int32_t(state) : -1;
  if (m.m_state == m_eSaidMatch && m.m_mode == m_uSaidMode && turn == m_uSaidTurn && flow == m_iSaidFlow) return;
  m_eSaidMatch = m.m_state;
  m_uSaidMode = m.m_mode;
  m_uSaidTurn = turn;
  m_iSaidFlow = flow;
  const uint32_t clock = TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;
  DriverSay("states: match " + std::string(WiFiGame::GetStateName(m.m_state)) + ", mode " + std::to_string(m.m_mode) +
            ", turn " + std::to_string(turn) + ", flow " + std::to_string(flow) + ", clock " + std::to_string(clock) +
            ", system " + std::to_string(ZymGetSystemTime()));
}

void MatchDriver::LeaveStep(const WiFiGame::Match& m) {
  // The scorecard's Leave Course, once it is up; the turn logic then saves
  // the profile and hands the game back to the front end.
  if (!m_bLeftCourse && ScorecardService::Instance().HasScorecardScreen()) {
    m_bLeftCourse = true;
    DriverSay("leaves the course on the scorecard");
    ScorecardService::Instance().LeaveCourse();
  }
  uint32_t state = 0;
  if (!m_bLeftCourse || !GameFlowService::Instance().GetState(state) || state != GameFlow::kState_Frontend) return;
  TraceEnd("out", m);
  Quit("the hole is played out and the game is back at the front end");
}

void MatchDriver::LostStep(const WiFiGame::Match& m) {
  // The error pop-up is answered as it comes, as a player would; the
  // sequence then takes the game back to the front end.
  if (WiFiError::IsBusy()) {
    if (GenericScreen::IsInStack(WiFiError::kAlert) && MatchDriverMenuWalk::AnswerAlert(0))
      DriverSay(std::string("answered the network error pop-up: ") + WiFiError::GetError());
    return;
  }
  uint32_t state = 0;
  if (!GameFlowService::Instance().GetState(state) || state != GameFlow::kState_Frontend) return;
  if (!m_bOut) {
    m_bOut = true;
    TraceEnd("out", m);
    if (!m_pFile->SignsInAgain()) return Quit("the match was lost and the game is back at the front end");
    DriverSay("waits at the front end for the game to sign in again");
    return;
  }
  if (!m_bMenuOpened) {
    // The game signs in again by itself, wherever the player is.
    if (!g_bSteamEnabled || !SteamUser() || !SteamUser()->BLoggedOn()) return;
    m_bMenuOpened = true;
    DriverSay("signed in again by itself: opens the multiplayer menu");
    PCMultiPlayerScreen::ScreenStackPush();
    return;
  }
  // The menu offers the network game again once its refresh has seen Steam.
  FrontEndService* pMan = FrontEndService::Running();
  auto* pMenuScreen = pMan ? dynamic_cast<PCMultiPlayerScreen*>(pMan->GetActiveScreen()) : nullptr;
  BaseWindow* pRoot = pMenuScreen ? pMenuScreen->GetRootWindow() : nullptr;
  auto* pBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild(PCMultiPlayerScreen::kListName)) : nullptr;
  const BaseMenuItem* pItem = MatchDriverMenuWalk::FindItem(pBox ? pBox->pMenu() : nullptr, "FEText.NetworkGame");
  if (!pItem || !pItem->IsEnabled()) return;
  DriverSay("signed in again: the multiplayer menu offers the network game");
  Quit("the match was lost, the game is back at the front end and signed in again");
}

uint32_t MatchDriver::StepsOf(const MatchDriverFile& file, uint32_t turn) {
  uint32_t steps = 0;
  for (const MatchDriverFile::Shot& shot : file.GetShots())
    if (shot.m_uTurn == turn) steps += shot.m_uSteps;
  return steps;
}

void MatchDriver::Play() {
  const uint32_t now = ZymGetSystemTime();
  if (m_uStarted == 0) m_uStarted = now == 0 ? 1 : now;
  if (m_eStep == kStep_Done) return;
  if (now - m_uStarted > m_pFile->GetLimit() * 16u) return Quit("gave up: the step limit has passed");
  if (m_pWalk) return WalkStep();
  const bool bHost = m_pFile->GetRole() == MatchDriverFile::kRole_Host;
  switch (m_eStep) {
    case kStep_WaitFrontend: {
      uint32_t state = 0;
      if (!GameFlowService::Instance().GetState(state) || state != GameFlow::kState_Frontend ||
          !CommonGameData::c_pTheInstance)
        return;
      if (!g_bSteamEnabled) return Quit("Steam is not running: no match");
      // The profile is read as the front end's first screen reads it, so
      // that the game's end can save.
      if (!UserProfileWiz::IsOpened()) UserProfileWiz::Open();
      if (UserProfileWiz::IsBusy()) return;
      AttractScreen::Skip();
      net::Startup(1);
      m_eStep = kStep_WaitLayer;
      return;
    }
    case kStep_WaitLayer:
      if (net::matron.IsDead()) return Quit("the network layer did not start");
      if (!net::matron.Get()->IsInState(net::tTask::kState_Open)) return;
      if (now < m_uRetryAt) return;
      return StartFinder();
    case kStep_WaitFound: {
      if (net::finder.IsDead()) return Quit("the search failed");
      if (!net::finder.Get()->IsInState(net::tTask::kState_Open)) return;
      NetSteam* pSteam = NetSteam::GetInstance();
      if (!pSteam || pSteam->GetLobbyCount() == 0) {
        // No session yet: search again a little later.
        net::finder.Kill();
        net::finder.Done();
        m_uRetryAt = now + kSearchRetryMs;
        m_eStep = kStep_WaitLayer;
        return;
      }
      net::session.Init(net::finder, false);
      pSteam->JoinLobby(0);
      m_eStep = kStep_WaitSession;
      return;
    }
    case kStep_WaitSession:
      if (net::session.IsDead()) return Quit("the session could not be opened");
      if (!net::session.Get()->IsInState(net::tTask::kState_Open)) return;
      // A joiner waits for its links to the host as well: the open lobby
      // checks them on its first ready request and gives up without them.
      if (!bHost && !net::session.IsConnectedToHost()) return;
      return SetUpHole();
    case kStep_WaitPeer: {
      const WiFiGame::Match& m = WiFiGame::Current();
      if (!bHost) {
        if (m.m_bGoPlay) m_eStep = kStep_Playing;
        return;
      }
      NetSteam* pSteam = NetSteam::GetInstance();
      if (m.m_peers.m_count < 2 || !pSteam || !pSteam->AreConnectionsReady()) return;
      // The landscape set-up of the loaded game enters the round.
      DriverSay("both peers are in: play");
      WiFiGame::EnterPlay();
      m_eStep = kStep_Playing;
      return;
    }
    case kStep_Playing: {
      const WiFiGame::Match& m = WiFiGame::Current();
      SayStates(m);
      if (WiFiError::IsBusy()) {
        // The network error sequence takes the player out of the match.
        SetButtons(0);
        DriverSay(std::string("the match is lost: network error ") + WiFiError::GetError());
        TraceEnd("lost", m);
        m_eStep = kStep_Lost;
        return;
      }
      if (m.m_mode == WiFiGame::kMode_Offline) return Quit("the match has ended");
      // The hole's end: nothing is pressed any more; once the match has
      // settled its states are traced and the game is left.
      TurnsService* pTurn = TurnsService::Running();
      const uint32_t turnState = pTurn ? pTurn->GetTurnState() : TurnLogic::None;
      if (turnState == TurnLogic::EndingGame1 || turnState == TurnLogic::EndingGame2 ||
          turnState == TurnLogic::ExitingRound) {
        SetButtons(0);
        if (!HoleSettled(turnState, m)) return;
        TraceEnd("hole", m);
        m_eStep = kStep_Leaving;
        return;
      }
      if (m.m_state == WiFiGame::kState_Init_Reset || m.m_state == WiFiGame::kState_Wait_Reset)
        return Quit("the match has been played to its end");
      const uint32_t checks = m_pFile->GetChecks();
      if (checks != 0 && m.m_checks >= checks && m.m_state >= WiFiGame::kState_Wait_Turn &&
          m.m_state <= WiFiGame::kState_Wait_Tturn)
        return Quit("every check asked for is traced");
      // The pads change once per game-clock step, on the first call that
      // sees the step, so that both peers act at the same step.
      TaskMan* pTasks = TaskMan::c_pTheInstance;
      if (!pTasks || !m.m_bLandDone) return;
      const uint32_t clock = pTasks->m_uGameClock;
      if (m_bHadClock && clock == m_uLastClock) return;
      m_bHadClock = true;
      m_uLastClock = clock;
      return PlayStep(m);
    }
    case kStep_Lobby:
      return LobbyStep(now);
    case kStep_Leaving:
      SayStates(WiFiGame::Current());
      return LeaveStep(WiFiGame::Current());
    case kStep_Lost:
      SayStates(WiFiGame::Current());
      return LostStep(WiFiGame::Current());
    default:
      return;
  }
}
