#include "flow/GameFlow.h"

#include <cstdio>

#include "XApp/BaseTask.h"
#include "XApp/TaskManager.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/Credits.h"
#include "flow/FlowHooks.h"
#include "flow/GameFlowHooks.h"
#include "flow/LoadMan.h"
#include "flow/StartUp.h"
#include "input/InputHooks.h"
#include "input/PlayerMan.h"
#include "profile/MemStickUtil.h"
#include "profile/ProfileHooks.h"
#include "profile/UserProfileMan.h"
#include "sound/SoundMan.h"
#include "tasks/SafeArea.h"
#include "tasks/TaskHooks.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

ZYM_DEFINE_CLASS_FULL(GameFlow, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3F9D61B2, 0xC85E,
                      0x4A17, 0x9B40, 0xD2E7053A1C86);
ZYM_INTERFACE_MAP(GameFlow, ZYM_INTERFACE(IXSerializable));

GameFlowHooks g_GameFlowHooks;
GameFlow* GameFlow::c_pTheInstance = nullptr;
bool GameFlow::s_bStarted = false;

namespace {

constexpr const char* kSuperBundleName = "bundles:/SuperBundle.bdl";
constexpr const char* kFrontendBundleName = "bundles:/FrontEnd.bdl";
constexpr const char* kTempBundleName = "bundles:/Temp.bdl";
constexpr const char* kRuvaFrontendScreensBundleName = "bundles:/RuvaFrontendScreens.bdl";

// Themes that are never kept after a game: "Warzone" and "Armageddon".
constexpr uint32_t kThemeWarzone = 5;
constexpr uint32_t kThemeArmageddon = 6;
constexpr uint32_t kNumRandomThemes = 16;
// ThemeMan::LoadResources: the front end's resources, and a theme's.
constexpr uint32_t kThemeResourcesFrontend = 19;
constexpr uint32_t kThemeResourcesGame = 247;
// The scene of the "TVNoise" instance.
constexpr uint8_t kTVNoiseScene = 15;
// The credits' return screen in the common game data.
constexpr uint32_t kCreditsReturnScreen = 12;
// Networked match resets: keep the players, or completely.
constexpr uint32_t kNetResetKeepPlayers = 4;
constexpr uint32_t kNetResetAll = 5;
// The single-player modes that chain games, and where each chain ends.
constexpr uint32_t kModePuzzle = 2;
constexpr uint32_t kModeCampaign = 3;
constexpr uint32_t kModeWarZone = 4;
constexpr uint32_t kNumCampaigns = 35;
constexpr uint32_t kLastWarZoneMission = 30;
constexpr uint32_t kNumChainedPuzzles = 25;
// The golf logic type.
constexpr uint32_t kLogicTypeGolf = 4;
// Input mode bit: human input blocked.
constexpr uint32_t kModeHumanBlocked = 2;

bool Hook(bool (*pFn)()) { return pFn && pFn(); }
void Call(void (*pFn)()) {
  if (pFn) pFn();
}

// The hooks the rest of the game reaches the game flow through.
void ChangeStateRequestHook(uint32_t request) {
  if (GameFlow::c_pTheInstance) GameFlow::c_pTheInstance->ChangeStateRequest((GameFlow::StateRequest)request);
}
bool GetGameFlowStateHook(uint32_t& state) {
  if (!GameFlow::c_pTheInstance) return false;
  state = GameFlow::c_pTheInstance->m_nState;
  return true;
}
bool IsModalScreenOpenHook() { return GameFlow::c_pTheInstance && GameFlow::c_pTheInstance->m_nModalCount != 0; }
void SetPendingMovieHook(uint32_t movie) {
  if (GameFlow::c_pTheInstance) GameFlow::c_pTheInstance->m_nPendingMovie = (int32_t)movie;
}

}  // namespace

GameFlow::GameFlow() {
  c_pTheInstance = this;
  m_nState = kState_None;
  m_nRequest = kRequest_None;
  m_nStateToLeave = 0;
  m_nModalCount = 0;
  m_bReplaySkip = 0;
  m_Pad.Clear();
  g_TaskHooks.UpdateHomeScreen = &GameFlow::UpdateHomeScreen;
  g_FlowHooks.ChangeStateRequest = &ChangeStateRequestHook;
  g_InputHooks.ChangeStateRequest = &ChangeStateRequestHook;
  g_InputHooks.GetGameFlowState = &GetGameFlowStateHook;
  g_InputHooks.IsModalScreenOpen = &IsModalScreenOpenHook;
  g_ProfileHooks.SetPendingMovie = &SetPendingMovieHook;
}

GameFlow::~GameFlow() {
  if (c_pTheInstance != this) return;
  c_pTheInstance = nullptr;
  g_TaskHooks.UpdateHomeScreen = nullptr;
  g_FlowHooks.ChangeStateRequest = nullptr;
  g_InputHooks.ChangeStateRequest = nullptr;
  g_InputHooks.GetGameFlowState = nullptr;
  g_InputHooks.IsModalScreenOpen = nullptr;
  g_ProfileHooks.SetPendingMovie = nullptr;
}

// ---- Requests and the logic step -------------------------------------

GameFlow* GameFlow::ChangeStateRequest(StateRequest request) {
  if (m_nRequest != kRequest_Quit) m_nRequest = request;
  return this;
}

int32_t GameFlow::LogicUpdate(uint32_t time) {
  ++m_nStepCount;
  BaseManager::LogicUpdate(time);

  switch (m_nState) {
    case kState_Initialising:
      InitialiseAllUpdate();
      break;
    case kState_LoadingFrontend:
      LoadFrontendUpdate();
      break;
    case kState_LoadingGame:
      if (m_nStepCount >= m_nWaitUntil) {
        FreeFrontend();
        StartGame();
      }
      break;
    case kState_InGame:
      CheckForHomeMenu();
      break;
    case kState_TestArea:
      TestAreaUpdate();
      break;
    case kState_NextSinglePlayerGame:
      NextSinglePlayerGameUpdate();
      break;
    case kState_Quitting:
      QuitUpdate();
      break;
    default:
      break;
  }

  if (m_nRequest != kRequest_None) ProcessStateRequest();

  if (g_GameFlowHooks.GetAlertOption && g_GameFlowHooks.GetAlertOption(kCantJoinRankedAlert) == 1 &&
      g_GameFlowHooks.HideAlert)
    g_GameFlowHooks.HideAlert(kCantJoinRankedAlert);
  return 16;
}

void GameFlow::ProcessStateRequest() {
  const uint32_t request = m_nRequest;
  const uint32_t state = m_nState;
  switch (request) {
    case kRequest_Frontend:
      if (state == kState_InGame || state == kState_TestArea || state == kState_Credits ||
          state == kState_NextSinglePlayerGame) {
        const uint32_t style = g_GameFlowHooks.GetSteamGameStyle ? g_GameFlowHooks.GetSteamGameStyle() : 0;
        if (style == 1 || style == 2) {
          if (Hook(g_GameFlowHooks.IsNetMatchActive) && g_GameFlowHooks.ResetNetMatch)
            g_GameFlowHooks.ResetNetMatch(kNetResetKeepPlayers);
        } else {
          // A match still in play keeps the request pending: it is tried
          // again in the next step.
          if (Hook(g_GameFlowHooks.IsNetMatchInPlay)) return;
          if (g_GameFlowHooks.ResetNetMatch) g_GameFlowHooks.ResetNetMatch(kNetResetAll);
        }
        KillEmitters(false);
        if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->ShowIcon(LoadMan::kMode_Loading);
        m_nStateToLeave = state;
        m_nState = kState_LoadingFrontend;
        m_nWaitUntil = m_nStepCount + kLoadWaitSteps;
      }
      break;
    case kRequest_LoadGame:
      if (state == kState_Frontend || state == kState_NextSinglePlayerGame) {
        KillEmitters(false);
        if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->ShowIcon(LoadMan::kMode_Loading);
        m_nState = kState_LoadingGame;
        m_nWaitUntil = m_nStepCount + kLoadWaitSteps;
      }
      break;
    case kRequest_TestArea:
      if (state == kState_Frontend) {
        FreeFrontend();
        m_nWaitUntil = m_nStepCount + kLoadWaitSteps;
        s_bStarted = false;
        m_nState = kState_TestArea;
      }
      break;
    case kRequest_DebugLoadGame:
      KillEmitters(false);
      if (state == kState_Frontend) {
        FreeFrontend();
        s_bStarted = false;
        m_nState = kState_LoadingGame;
        m_nWaitUntil = m_nStepCount + kLoadWaitSteps;
      }
      break;
    case kRequest_ParticleViewer:
      KillEmitters(false);
      if (state == kState_Frontend) {
        FreeFrontend();
        StartParticleViewer();
      }
      break;
    case kRequest_Credits:
      KillEmitters(false);
      if (m_pFrontendMan && Hook(g_GameFlowHooks.HasActiveScreen)) Call(g_GameFlowHooks.HideActiveScreenWindow);
      StartCredits();
      break;
    case kRequest_NextSinglePlayerGame:
      if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->ShowIcon(LoadMan::kMode_Loading);
      KillEmitters(false);
      FreeGame();
      m_nState = kState_NextSinglePlayerGame;
      break;
    case kRequest_Quit:
      KillEmitters(false);
      if (state != kState_Quitting) m_nQuitFrom = state;
      m_nState = kState_Quitting;
      break;
    default:
      break;
  }

  // Accepted or refused, a processed request resets the home state, the
  // time scale and the pitch. A quit stays pending for good.
  m_nHomeState = kHome_None;
  if (g_FlowHooks.SetTimeScale) g_FlowHooks.SetTimeScale(1.0f);
  if (g_GameFlowHooks.SetGlobalPitchAdjust) g_GameFlowHooks.SetGlobalPitchAdjust(1.0f);
  if (m_nRequest != kRequest_Quit) m_nRequest = kRequest_None;
}

// ---- Start -------------------------------------------------------------

void GameFlow::Initialize() {
  m_nState = kState_None;
  m_nRequest = kRequest_None;
  m_nModalCount = 0;
  m_nHomeState = kHome_None;
  m_pFrontendMan = nullptr;
  m_pTestArea = nullptr;
  m_nPendingMovie = -1;
  m_nStepCount = 0;
  InitialiseAll();
}

void GameFlow::InitialiseAll() {
  if (SoundMan::c_pTheInstance) SoundMan::c_pTheInstance->LoadBank(SoundMan::kBank_Misc, false, nullptr, nullptr, 0);
  m_nLoadedBundles = 0;
  LoadBundle(kTempBundleName, kTempBundle);
  if (g_GameFlowHooks.EnableLafMode) g_GameFlowHooks.EnableLafMode(false);
  Call(g_GameFlowHooks.LoadLanguageFile);
  if (g_GameFlowHooks.EnableLafMode) g_GameFlowHooks.EnableLafMode(true);
  Call(g_GameFlowHooks.LoadLandscapePacks);
  m_nState = kState_Initialising;
}

void GameFlow::InitialiseAllUpdate() {
  if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->m_bHold = 1;
  LoadBundle(kSuperBundleName, kSuperBundle);
  Call(g_GameFlowHooks.RenderFrame);

  ZymPtr<IXResourceInstance> pNoise;
  if (g_FlowHooks.CreateInstance && g_FlowHooks.CreateInstance("TVNoise", pNoise, kTVNoiseScene) >= 0 && pNoise) {
    m_pTVNoise = pNoise;
    m_pTVNoise->SetScale(XVector3{0.0f, 0.0f, 0.0f}, false);
  }

  if (GameOptions::GetLoadReplay() == 0 && GameOptions::GetFrontEndOptions() != 0) {
    LoadFrontend();
  } else {
    if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetupScriptGame(kTestScript);
    if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->m_bHold = 0;
    m_nState = kState_LoadingGame;
    m_nWaitUntil = m_nStepCount + kLoadWaitSteps;
  }
}

void GameFlow::CleanUp() {
  Call(g_GameFlowHooks.FreeLanguageFile);
  UnloadBundle(kSuperBundleName, kSuperBundle);
  UnloadBundle(kTempBundleName, kTempBundle);
}

void GameFlow::LoadBundle(const char* pName, uint32_t bit) {
  if (m_nLoadedBundles & bit) return;
  if (g_FlowHooks.LoadBundle) g_FlowHooks.LoadBundle(pName);
  m_nLoadedBundles |= bit;
}

void GameFlow::UnloadBundle(const char* pName, uint32_t bit) {
  if (!(m_nLoadedBundles & bit)) return;
  if (g_FlowHooks.UnloadBundle) g_FlowHooks.UnloadBundle(pName);
  m_nLoadedBundles &= ~bit;
}

// ---- Front end ---------------------------------------------------------

void GameFlow::LoadFrontend() {
  m_nState = kState_LoadingFrontend;
  SoundMan* pSound = SoundMan::c_pTheInstance;
  if (!pSound || !pSound->IsFrozen()) {
    LoadBundle(kFrontendBundleName, kFrontendBundle);
    LoadBundle(kRuvaFrontendScreensBundleName, kRuvaFrontendScreensBundle);
  }
  if (pSound) pSound->LoadMusic(SoundMan::kMusic_FrontEnd);
  if (g_GameFlowHooks.EnableLafMode) g_GameFlowHooks.EnableLafMode(false);
  Call(g_GameFlowHooks.ClearLafStream);
  if (pSound) pSound->LoadBank(SoundMan::kBank_FrontEnd, false, nullptr, nullptr, 0);
  if (g_GameFlowHooks.LoadThemeResources) g_GameFlowHooks.LoadThemeResources(kThemeResourcesFrontend);
  m_nWaitUntil = m_nStepCount + kLoadWaitSteps;
}

void GameFlow::LoadFrontendUpdate() {
  if (m_nStepCount < m_nWaitUntil) return;
  switch (m_nStateToLeave) {
    case kState_None:
      LoadFrontend();
      StartFrontend();
      break;
    case kState_InGame:
      FreeGame();
      break;
    case kState_TestArea:
      SafeAreaStart();
      KillChildren();
      SafeAreaEnd();
      break;
    case kState_Credits:
      KillChildren();
      break;
    default:
      // A finished single-player chain: its game was freed when the chain
      // was entered.
      break;
  }
  m_nStateToLeave = kState_None;
}

void GameFlow::StartFrontend() {
  SafeAreaStart();
  PlayPendingMovie();
  if (g_GameFlowHooks.SetSwapBuffers) g_GameFlowHooks.SetSwapBuffers(false);
  m_nState = kState_Frontend;
  CreateInputPlayers();
  CreateChild(GameFlowChild::kFrontEndParserMan);
  CreateChild(GameFlowChild::kFrontendBackground);
  m_pFrontendMan = CreateChild(GameFlowChild::kFrontendMan);
  if (SoundMan::c_pTheInstance) SoundMan::c_pTheInstance->PlayMusic();
  Call(g_GameFlowHooks.InitFrontendCamera);
  if (g_GameFlowHooks.SetSwapBuffers) g_GameFlowHooks.SetSwapBuffers(true);
  SafeAreaEnd();
  Call(g_GameFlowHooks.PushAttractScreen);
  if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->HideIcon(0);
}

void GameFlow::FreeFrontend() {
  if (SoundMan::c_pTheInstance) SoundMan::c_pTheInstance->FreeMusic();
  KillEmitters(true);
  UnloadBundle(kRuvaFrontendScreensBundleName, kRuvaFrontendScreensBundle);
  KillChildren();
  if (SoundMan::c_pTheInstance && !SoundMan::c_pTheInstance->IsFrozen()) SoundMan::c_pTheInstance->GarbageCollect();
}

// ---- Game --------------------------------------------------------------

bool GameFlow::HasComputerTeam() {
  if (!CommonGameData::c_pTheInstance) return false;
  const uint32_t count = CommonGameData::GetGameSlotCount();
  for (uint32_t i = 0; i < count && i < CommonGameData::kNumGameSlots; ++i) {
    TeamData* pTeam = CommonGameData::GetGameSlotTeam(i);
    if (pTeam && pTeam->GetControl() != 0) return true;
  }
  return false;
}

void GameFlow::StartGame() {
  m_nState = kState_InGame;
  Trackable::ResetIDs();
  SafeAreaStart();
  PlayPendingMovie();
  CreateChild(GameFlowChild::kReplayMan);
  if (!Hook(g_GameFlowHooks.IsNetMatchActive) && HasComputerTeam()) CreateChild(GameFlowChild::kAIMan);
  CreateInputPlayers();
  if (CommonGameData::c_pTheInstance) {
    // The set-up seeds the logical random stream, which only logic phases
    // may touch; the safe area has set the scheduler idle, so the set-up
    // runs as a timed update.
    const uint32_t saved = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    CommonGameData::c_pTheInstance->CompleteFrontendToGameData();
    TaskManager::g_TaskManagerUpdateTypeShadow = saved;
  }
  CreateChild(GameFlowChild::kFrontEndParserMan);
  m_pFrontendMan = CreateChild(GameFlowChild::kFrontendMan);
  if (m_pFrontendMan) Call(g_GameFlowHooks.FrontendInGame);
  CreateChild(GameFlowChild::kGameLogic);
  SafeAreaEnd();
  Call(g_GameFlowHooks.BindHudScene);
  if (TaskMan::c_pTheInstance) {
    TaskMan::c_pTheInstance->m_uGameClock = 0;
    TaskMan::c_pTheInstance->m_uGraphicClock = 0;
  }
}

void GameFlow::FreeGame() {
  SafeAreaStart();
  Call(g_GameFlowHooks.ResetRandomLandscape);
  KillEmitters(true);
  if (g_GameFlowHooks.SetAudioEnvType) g_GameFlowHooks.SetAudioEnvType(0);
  KillChildren();
  if (SoundMan::c_pTheInstance && !SoundMan::c_pTheInstance->IsFrozen()) SoundMan::c_pTheInstance->GarbageCollect();

  const uint32_t theme = CommonGameData::c_pTheInstance ? CommonGameData::GetTheme() : 0;
  if (theme == kThemeWarzone || theme == kThemeArmageddon) {
    // The next theme is drawn from the millisecond clock: any of the
    // sixteen but these two.
    uint32_t next;
    do {
      next =
          (g_GameFlowHooks.GetSystemTimeMs ? g_GameFlowHooks.GetSystemTimeMs() : ZymGetSystemTime()) % kNumRandomThemes;
    } while (next == kThemeWarzone || next == kThemeArmageddon);
    if (g_GameFlowHooks.SetTheme) g_GameFlowHooks.SetTheme(next);
    if (g_GameFlowHooks.LoadThemeResources) g_GameFlowHooks.LoadThemeResources(kThemeResourcesGame);
  }
  SafeAreaEnd();
}

void GameFlow::RestartGame() {
  Call(g_GameFlowHooks.ForgetPausedSounds);
  Call(g_GameFlowHooks.StopReplaying);
  Call(g_GameFlowHooks.UpdateRestartSnapshot);
  if (g_GameFlowHooks.RestoreReplaySnapshot) g_GameFlowHooks.RestoreReplaySnapshot(0);
  if (g_GameFlowHooks.StartRecording) g_GameFlowHooks.StartRecording(true, 0xFFFFFFFFu);
  if (Hook(g_GameFlowHooks.HasTurnLogic)) {
    SoundMan* pSound = SoundMan::c_pTheInstance;
    if (pSound && Hook(g_GameFlowHooks.IsSuddenDeath)) {
      pSound->FreeMusic();
      pSound->LoadRandomMusic();
      pSound->PlayMusic();
    }
    Call(g_GameFlowHooks.RestartTurnLogic);
    if (CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() == kLogicTypeGolf)
      Call(g_GameFlowHooks.EndCurrentEvent);
  }
  Call(g_GameFlowHooks.ClearScreenStack);
  Call(g_GameFlowHooks.ResetBackgroundAnims);
  Call(g_GameFlowHooks.ResetPlobAnims);
  Call(g_GameFlowHooks.SetPlobAddons);
  if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetSinglePlayerWon(false);
}

void GameFlow::StartFade(uint32_t a, float b, bool c, bool d) {
  if (g_GameFlowHooks.StartFade) g_GameFlowHooks.StartFade(a, b, c, d);
}

// ---- Credits, test area, particle viewer ---------------------------------

void GameFlow::StartCredits() {
  if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetReturnScreen(kCreditsReturnScreen);
  ZymPtr<TaskObject> pCredits(ZymCreate<Credits>());
  AddChildTask(pCredits);
  m_nState = kState_Credits;
}

void GameFlow::StartParticleViewer() {
  SafeAreaStart();
  std::printf("\nWarning using old function CreateChildTask!");
  if (!(g_FlowHooks.GetCameraMan && g_FlowHooks.GetCameraMan())) CreateChild(GameFlowChild::kCameraMan);
  SafeAreaEnd();
  m_nState = kState_ParticleViewer;
}

void GameFlow::TestAreaUpdate() {
  if (m_nStepCount < m_nWaitUntil || s_bStarted) return;
  SafeAreaStart();
  CreateInputPlayers();
  m_pTestArea = CreateChild(GameFlowChild::kTestArea);
  s_bStarted = true;
  SafeAreaEnd();
}

// ---- Single-player chain and quit ----------------------------------------

void GameFlow::NextSinglePlayerGameUpdate() {
  // Without a current profile there is no next entry: the chain ends.
  const uint32_t mode = CommonGameData::c_pTheInstance && UserProfileMan::GetCurrent()
                            ? CommonGameData::c_pTheInstance->GetSinglePlayerMode()
                            : 0;
  if (mode == kModeCampaign && g_GameFlowHooks.PlayCampaign) {
    const uint32_t i = UserProfileMan::GetCurrentCampaign();
    if (i < kNumCampaigns) return g_GameFlowHooks.PlayCampaign(i);
  } else if (mode == kModeWarZone && g_GameFlowHooks.PlayWarZoneMission) {
    const uint32_t i = UserProfileMan::GetCurrentWarZoneMission();
    if (i <= kLastWarZoneMission) return g_GameFlowHooks.PlayWarZoneMission(i);
  } else if (mode == kModePuzzle && g_GameFlowHooks.PlayPuzzle) {
    const uint32_t i = UserProfileMan::GetCurrentPuzzle();
    if (i < kNumChainedPuzzles) return g_GameFlowHooks.PlayPuzzle(i);
  }
  if (m_nRequest != kRequest_Quit) ChangeStateRequest(kRequest_Frontend);
}

bool GameFlow::ShutdownNetwork() {
  Call(g_GameFlowHooks.KillNetMatron);
  // The layer gets a fixed number of updates to finish; one that never
  // reports itself dead must not hold the quit.
  bool bDead = !g_GameFlowHooks.IsNetMatronDead;
  for (uint32_t i = 0; !bDead && i < kNetShutdownUpdates; ++i) {
    if (g_GameFlowHooks.IsNetMatronDead()) {
      bDead = true;
      break;
    }
    Call(g_GameFlowHooks.NetUpdate);
  }
  if (!bDead) bDead = g_GameFlowHooks.IsNetMatronDead();
  Call(g_GameFlowHooks.NetShutdown);
  return bDead;
}

void GameFlow::QuitUpdate() {
  if (g_GameFlowHooks.ResetNetMatch) g_GameFlowHooks.ResetNetMatch(kNetResetAll);
  ShutdownNetwork();
  Call(g_GameFlowHooks.KillAlerts);
  // The front end or the game that the quit left is freed once; the quit
  // steps repeat until the frame loop has ended.
  if (m_nQuitFrom == kState_Frontend)
    FreeFrontend();
  else if (m_nQuitFrom == kState_InGame)
    FreeGame();
  m_nQuitFrom = kState_None;
  KillChildren();
  Call(g_GameFlowHooks.ResetRandomLandscape);
  Call(g_GameFlowHooks.Quit);
}

// ---- Home menu and input -------------------------------------------------

void GameFlow::ProcessInput(uint32_t time, uint32_t mode, uint32_t id) {
  if (m_pFrontendMan) m_pFrontendMan->ProcessInput(time, mode, id);
  if (m_nModalCount != 0 && PlayerMan::c_pTheInstance && PlayerMan::c_pTheInstance->GetPhysicalPlayerFromID(id))
    mode |= kModeHumanBlocked;
  if (Credits::c_pTheInstance) Credits::c_pTheInstance->ProcessInput(time, mode, id);
  if (m_pTestArea) m_pTestArea->ProcessInput(time, mode, id);
  const bool bBlocked = Hook(g_GameFlowHooks.IsAlertOnScreen) || Hook(g_GameFlowHooks.IsBriefingActiveAndVisible);
  if (g_FlowHooks.GetGameLogic) {
    if (TaskObject* pLogic = g_FlowHooks.GetGameLogic()) pLogic->ProcessInput(time, mode, id);
  }

  m_Pad.GetPhysicalInput(0, 0, nullptr);
  if (Hook(g_GameFlowHooks.IsHomeMenuOnScreen)) m_Pad.Clear();
  if (m_nHomeState == kHome_Open || bBlocked) return;
  if (m_Pad.m_uReleased & kButtonSelect) {
    if (!m_bReplaySkip) {
      m_nHomeState = kHome_Wanted;
      return;
    }
    m_bReplaySkip = 0;
  }
  m_nHomeState = PlayerMan::c_pTheInstance && PlayerMan::c_pTheInstance->IsPadDisconnect() ? kHome_Wanted : kHome_None;
}

void GameFlow::CheckForHomeMenu() {
  if (m_nHomeState == kHome_None || m_nState != kState_InGame) return;
  if (m_pFrontendMan && Hook(g_GameFlowHooks.HasActiveScreen)) return;
  if (TaskMan::c_pTheInstance && TaskMan::c_pTheInstance->GetSnapshotRequests() != 0) return;
  if (m_pFrontendMan && Hook(g_GameFlowHooks.IsScreenChanging)) return;
  if (Hook(g_GameFlowHooks.IsHomeMenuOnScreen) || Hook(g_GameFlowHooks.IsShotBannerVisible)) return;
  if (MemStickUtil::IsBusy() || Hook(g_GameFlowHooks.IsNetUtilsBusy)) return;
  if (Hook(g_GameFlowHooks.IsAlertOnScreen)) {
    m_nHomeState = kHome_None;
    return;
  }
  if (Hook(g_GameFlowHooks.IsBriefingVisible)) return;
  if (!Hook(g_FlowHooks.IsTutorialRunning) && Hook(g_FlowHooks.IsReplaying)) return;
  if (CommonGameData::c_pTheInstance && CommonGameData::c_pTheInstance->GetSinglePlayerWon()) return;
  m_nHomeState = kHome_Open;
}

void GameFlow::UpdateHomeScreen() {
  GameFlow* pFlow = c_pTheInstance;
  if (!pFlow || pFlow->m_nHomeState != kHome_Open) return;
  Call(g_GameFlowHooks.HideTutorialPopUps);
  if (!Hook(g_GameFlowHooks.IsAlertOnScreen)) Call(g_GameFlowHooks.PushHomeMenu);
  pFlow->m_nHomeState = kHome_None;
}

// ---- Helpers -------------------------------------------------------------

void GameFlow::PlayPendingMovie() {
  if (m_nPendingMovie == -1) return;
  StartUp::PlayMovie((uint32_t)m_nPendingMovie);
  m_nPendingMovie = -1;
}

TaskObject* GameFlow::AddChildTask(TaskObject* pTask) {
  if (!pTask) return nullptr;
  pTask->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pTask);
  return pTask;
}

TaskObject* GameFlow::CreateChild(GameFlowChild kind) {
  ZymPtr<TaskObject> pTask;
  if (g_GameFlowHooks.CreateChild) pTask = g_GameFlowHooks.CreateChild(kind);
  return AddChildTask(pTask);
}

void GameFlow::CreateInputPlayers() {
  ZymPtr<TaskObject> pPlayers(ZymCreate<PlayerMan>());
  AddChildTask(pPlayers);
}

void GameFlow::KillChildren() {
  // The children held are dropped with the tasks, so that no input or
  // screen query reaches a killed task.
  m_pFrontendMan = nullptr;
  m_pTestArea = nullptr;
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillAllChildren(this);
}

void GameFlow::KillEmitters(bool bAtZero) {
  if (!g_GameFlowHooks.KillAllEmitters) return;
  uint32_t now = g_GameFlowHooks.GetEngineTime ? g_GameFlowHooks.GetEngineTime() : BaseTask::GetCurrentTime();
  g_GameFlowHooks.KillAllEmitters(bAtZero ? 0 : now);
}
