#include "flow/GameFlow.h"

#include <cstdio>

#include "XApp/BaseTask.h"
#include "XApp/TaskManager.h"
#include "XBase/IXStorage.h"
#include "XBase/ZymClock.h"
#include "XBase/ZymDefaultStorage.h"
#include "XRender/IXRenderManager.h"
#include "XSound/IXAudioManager.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "base/PlobsVAZUnit.h"
#include "camera/api/ICameras.h"
#include "core/GameOptions.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/Credits.h"
#include "flow/FlowEngine.h"
#include "flow/LoadMan.h"
#include "flow/StartUp.h"
#include "frontend/api/IFrontEnd.h"
#include "input/GameInputService.h"
#include "input/PlayerMan.h"
#include "input/ReplayMan.h"
#include "landscape/api/ILandscapeService.h"
#include "online/api/INetwork.h"
#include "profile/MemStickUtil.h"
#include "profile/UserProfileMan.h"
#include "screens/api/IScreens.h"
#include "shell/api/IApplication.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"
#include "tasks/ClassFactory.h"
#include "tasks/SafeArea.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/api/IGameLogic.h"
#include "tutorials/api/ITutorials.h"
#include "visuals/EntityVisualsService.h"
#include "widgets/api/IAlerts.h"

ZYM_DEFINE_CLASS_FULL(GameFlow, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3F9D61B2, 0xC85E,
                      0x4A17, 0x9B40, 0xD2E7053A1C86);
ZYM_INTERFACE_MAP(GameFlow, ZYM_INTERFACE(IXSerializable));

GameFlow* GameFlow::c_pTheInstance = nullptr;
int32_t GameFlow::c_iInputBlockCount = 0;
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
// The game-share pages' return screen, and the theme resource set they ask
// for: it holds none of the theme's bundle, colours, music or ambience, so
// the pages keep the front end's.
constexpr uint32_t kGameshareReturnScreen = 13;
constexpr uint32_t kThemeResourcesGameshare = 16;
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

// The scenes the front end draws with the game camera, and the background
// snow scene a game draws with the HUD camera.
constexpr uint32_t kFrontendScene = 32;
constexpr uint32_t kFrontendOverlayScene = 31;
constexpr uint32_t kSnowScene = 3;

void SetLafMode(bool bEnable) {
  if (IXStorage* pStorage = ZymGetDefaultStorage()) pStorage->EnableLafMode(bEnable);
}

void SetGlobalPitch(float pitch) {
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->SetGlobalPitchAdjust(pitch);
}

void SetSwapBuffers(bool bSwap) {
  if (IXRenderManager* pRender = ZymGetRenderManager()) pRender->SetSwapBuffers(bSwap);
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
}

GameFlow::~GameFlow() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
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

  if (g_Alerts->GetAlertOption(kCantJoinRankedAlert) == 1) g_Alerts->HideAlert(kCantJoinRankedAlert);
  return 16;
}

void GameFlow::ProcessStateRequest() {
  const uint32_t request = m_nRequest;
  const uint32_t state = m_nState;
  switch (request) {
    case kRequest_Frontend:
      if (state == kState_InGame || state == kState_TestArea || state == kState_Credits || state == kState_Gameshare ||
          state == kState_NextSinglePlayerGame) {
        const uint32_t style = g_Network->GetSteamGameStyle();
        if (style == 1 || style == 2) {
          if (g_Network->IsMatchActive()) g_Network->ResetMatch(kNetResetKeepPlayers);
        } else {
          // A match still in play keeps the request pending: it is tried
          // again in the next step.
          if (g_Network->IsMatchInPlay()) return;
          g_Network->ResetMatch(kNetResetAll);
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
      if (m_pFrontendMan && g_FrontEnd->HasActiveScreen()) g_FrontEnd->HideActiveScreenWindow();
      StartCredits();
      break;
    case kRequest_Gameshare:
      KillEmitters(false);
      if (m_pFrontendMan && g_FrontEnd->HasActiveScreen()) g_FrontEnd->HideActiveScreenWindow();
      StartGameshareScreen();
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
  FlowEngine::SetTimeScale(1.0f);
  SetGlobalPitch(1.0f);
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
  if (SoundService* pSound = SoundService::Running()) pSound->LoadBank(SoundMan::kBank_Misc, false, nullptr);
  m_nLoadedBundles = 0;
  LoadBundle(kTempBundleName, kTempBundle);
  SetLafMode(false);
  g_FrontEnd->LoadLanguageFile();
  SetLafMode(true);
  EntityVisualsService::Instance().LoadLandscapePacks();
  m_nState = kState_Initialising;
}

void GameFlow::InitialiseAllUpdate() {
  if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->m_bHold = 1;
  LoadBundle(kSuperBundleName, kSuperBundle);
  if (IXRenderManager* pRender = ZymGetRenderManager()) pRender->RenderFrame(0);

  if (ZymPtr<IXResourceInstance> pNoise = FlowEngine::CreateInstance("TVNoise", kTVNoiseScene)) {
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
  g_FrontEnd->FreeLanguageFile();
  UnloadBundle(kSuperBundleName, kSuperBundle);
  UnloadBundle(kTempBundleName, kTempBundle);
}

void GameFlow::LoadBundle(const char* pName, uint32_t bit) {
  if (m_nLoadedBundles & bit) return;
  // A bundle that fails to load is logged and still counts as loaded, so
  // that it is not tried again at every phase.
  FlowEngine::LoadBundle(pName);
  m_nLoadedBundles |= bit;
}

void GameFlow::UnloadBundle(const char* pName, uint32_t bit) {
  if (!(m_nLoadedBundles & bit)) return;
  FlowEngine::UnloadBundle(pName);
  m_nLoadedBundles &= ~bit;
}

// ---- Front end ---------------------------------------------------------

void GameFlow::LoadFrontend() {
  m_nState = kState_LoadingFrontend;
  SoundService* pSound = SoundService::Running();
  if (!pSound || !pSound->IsBankLoadingFrozen()) {
    LoadBundle(kFrontendBundleName, kFrontendBundle);
    LoadBundle(kRuvaFrontendScreensBundleName, kRuvaFrontendScreensBundle);
  }
  if (pSound) pSound->LoadMusic(SoundMan::kMusic_FrontEnd);
  SetLafMode(false);
  if (IXStorage* pStorage = ZymGetDefaultStorage()) pStorage->SetLafStream(nullptr);
  if (pSound) pSound->LoadBank(SoundMan::kBank_FrontEnd, false, nullptr);
  g_Landscape->LoadThemeResources(kThemeResourcesFrontend);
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
    case kState_Gameshare:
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
  SetSwapBuffers(false);
  m_nState = kState_Frontend;
  CreateInputPlayers();
  CreateChild("FrontEndParserMan");
  CreateChild("FrontendBackground");
  m_pFrontendMan = CreateChild("FrontendMan");
  if (SoundService* pSound = SoundService::Running()) pSound->PlayMusic();
  // The front end draws its scenes with the game camera.
  IXCamera* pCamera = FlowEngine::GameCamera();
  g_FrontEnd->InitCamera(pCamera);
  FlowEngine::SetSceneCamera(kFrontendScene, pCamera);
  FlowEngine::SetSceneCamera(kFrontendOverlayScene, pCamera);
  SetSwapBuffers(true);
  SafeAreaEnd();
  // The attract screen stands on the front-end manager just made.
  if (m_pFrontendMan) g_Screens->PushAttractScreen();
  if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->HideIcon(0);
}

void GameFlow::FreeFrontend() {
  if (SoundService* pSound = SoundService::Running()) pSound->FreeMusic();
  KillEmitters(true);
  // The screens go before the bundle their pictures come from: an instance
  // released after its bundle is unloaded would reach a freed descriptor.
  KillChildren();
  UnloadBundle(kRuvaFrontendScreensBundleName, kRuvaFrontendScreensBundle);
  if (SoundService* pSound = SoundService::Running(); pSound && !pSound->IsBankLoadingFrozen())
    pSound->GarbageCollect();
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
  ZymPtr<TaskObject> pReplay(ZymCreate<ReplayMan>());
  AddChildTask(pReplay);
  if (!g_Network->IsMatchActive() && HasComputerTeam()) CreateChild("AIMan");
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
  // The game's theme is known: its scorch and cut-out pictures.
  EntityVisualsService::Instance().LoadScorch();
  CreateChild("FrontEndParserMan");
  m_pFrontendMan = CreateChild("FrontendMan");
  if (m_pFrontendMan) g_FrontEnd->FrontendInGame();
  CreateChild("GameLogic");
  SafeAreaEnd();
  // A game gives the background snow scene the HUD camera.
  FlowEngine::SetSceneCamera(kSnowScene, g_App->GetHudCamera());
  if (TaskMan::c_pTheInstance) {
    TaskMan::c_pTheInstance->m_uGameClock = 0;
    TaskMan::c_pTheInstance->m_uGraphicClock = 0;
  }
}

void GameFlow::FreeGame() {
  SafeAreaStart();
  g_Landscape->ResetRandomLandscape();
  KillEmitters(true);
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->SetEnvType(kSoundEnvironment_None);
  KillChildren();
  if (SoundService* pSound = SoundService::Running(); pSound && !pSound->IsBankLoadingFrozen())
    pSound->GarbageCollect();

  const uint32_t theme = CommonGameData::c_pTheInstance ? CommonGameData::GetTheme() : 0;
  if (theme == kThemeWarzone || theme == kThemeArmageddon) {
    // The next theme is drawn from the millisecond clock: any of the
    // sixteen but these two.
    uint32_t next;
    do {
      next = ZymGetSystemTime() % kNumRandomThemes;
    } while (next == kThemeWarzone || next == kThemeArmageddon);
    g_Landscape->SetTheme(next);
    g_Landscape->LoadThemeResources(kThemeResourcesGame);
  }
  SafeAreaEnd();
}

void GameFlow::RestartGame() {
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->ForgetPausedSounds();
  GameInputService* pReplay = GameInputService::Replays();
  if (pReplay) pReplay->StopReplaying();
  g_Landscape->UpdateRestartSnapshot();
  if (pReplay) {
    pReplay->RestoreReplaySnapshot(0);
    pReplay->StartReplayRecording(true);
  }
  if (g_InGame->HasTurnLogic()) {
    SoundService* pSound = SoundService::Running();
    if (pSound && g_InGame->IsSuddenDeath()) {
      pSound->FreeMusic();
      pSound->LoadRandomMusic();
      pSound->PlayMusic();
    }
    g_InGame->RestartTurnLogic();
    if (CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() == kLogicTypeGolf) g_InGame->EndCurrentEvent();
  }
  g_FrontEnd->ClearScreenStack();
  g_Landscape->ResetBackgroundAnims();
  g_InGame->ResetPlobAnims();
  g_InGame->SetPlobAddons();
  if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetSinglePlayerWon(false);
}

void GameFlow::StartFade(uint32_t a, float b, bool c, bool d) {
  EntityVisualsService::Instance().StartFade(a, b, c, d);
}

// ---- Credits, test area, particle viewer ---------------------------------

void GameFlow::StartCredits() {
  if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetReturnScreen(kCreditsReturnScreen);
  ZymPtr<TaskObject> pCredits(ZymCreate<Credits>());
  AddChildTask(pCredits);
  m_nState = kState_Credits;
}

void GameFlow::StartGameshareScreen() {
  if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetReturnScreen(kGameshareReturnScreen);
  g_Landscape->LoadThemeResources(kThemeResourcesGameshare);
  m_pGameshare = CreateChild("GameshareScreen");
  m_nState = kState_Gameshare;
}

void GameFlow::StartParticleViewer() {
  SafeAreaStart();
  std::printf("Warning using old function CreateChildTask!\n");
  if (!g_Cameras->GetCameraMan()) {
    ZymPtr<TaskObject> pCameraMan(g_Cameras->CreateCameraMan(FlowEngine::GameCamera()));
    AddChildTask(pCameraMan);
  }
  SafeAreaEnd();
  m_nState = kState_ParticleViewer;
}

void GameFlow::TestAreaUpdate() {
  if (m_nStepCount < m_nWaitUntil || s_bStarted) return;
  SafeAreaStart();
  CreateInputPlayers();
  m_pTestArea = CreateChild("TestArea");
  s_bStarted = true;
  SafeAreaEnd();
}

// ---- Single-player chain and quit ----------------------------------------

void GameFlow::NextSinglePlayerGameUpdate() {
  // Without a current profile there is no next entry: the chain ends.
  const uint32_t mode = CommonGameData::c_pTheInstance && UserProfileMan::GetCurrent()
                            ? CommonGameData::c_pTheInstance->GetSinglePlayerMode()
                            : 0;
  // A next game that the front end could not set up ends the chain too.
  if (mode == kModeCampaign) {
    const uint32_t i = UserProfileMan::GetCurrentCampaign();
    if (i < kNumCampaigns && g_Screens->PlayCampaign(i)) return;
  } else if (mode == kModeWarZone) {
    const uint32_t i = UserProfileMan::GetCurrentWarZoneMission();
    if (i <= kLastWarZoneMission && g_Screens->PlayWarZoneMission(i)) return;
  } else if (mode == kModePuzzle) {
    const uint32_t i = UserProfileMan::GetCurrentPuzzle();
    if (i < kNumChainedPuzzles && g_Screens->PlayPuzzle(i)) return;
  }
  if (m_nRequest != kRequest_Quit) ChangeStateRequest(kRequest_Frontend);
}

bool GameFlow::ShutdownNetwork() {
  g_Network->KillNetMatron();
  // The layer gets a fixed number of updates to finish; one that never
  // reports itself dead must not hold the quit.
  bool bDead = false;
  for (uint32_t i = 0; !bDead && i < kNetShutdownUpdates; ++i) {
    if (g_Network->IsNetMatronDead()) {
      bDead = true;
      break;
    }
    g_Network->NetUpdate();
  }
  if (!bDead) bDead = g_Network->IsNetMatronDead();
  g_Network->NetShutdown();
  return bDead;
}

void GameFlow::QuitUpdate() {
  g_Network->ResetMatch(kNetResetAll);
  ShutdownNetwork();
  g_Alerts->KillAlertScreen();
  // The front end or the game that the quit left is freed once; the quit
  // steps repeat until the frame loop has ended.
  if (m_nQuitFrom == kState_Frontend)
    FreeFrontend();
  else if (m_nQuitFrom == kState_InGame)
    FreeGame();
  m_nQuitFrom = kState_None;
  KillChildren();
  g_Landscape->ResetRandomLandscape();
  if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->Quit();
}

// ---- Home menu and input -------------------------------------------------

void GameFlow::ProcessInput(uint32_t time, uint32_t mode, uint32_t id) {
  if (m_pFrontendMan) m_pFrontendMan->ProcessInput(time, mode, id);
  if (m_nModalCount != 0 && GameInputService::Instance()->IsPhysicalPlayer(id)) mode |= kModeHumanBlocked;
  if (m_pGameshare) m_pGameshare->ProcessInput(time, mode, id);
  if (Credits::c_pTheInstance) Credits::c_pTheInstance->ProcessInput(time, mode, id);
  if (m_pTestArea) m_pTestArea->ProcessInput(time, mode, id);
  const bool bBlocked = g_Alerts->IsAlertOnScreen() || g_InGame->IsBriefingActiveAndVisible();
  if (TaskObject* pLogic = g_InGame->GetGameLogic()) pLogic->ProcessInput(time, mode, id);

  m_Pad.GetPhysicalInput(0, 0, nullptr);
  if (g_Screens->IsPauseMenuOnScreen()) m_Pad.Clear();
  if (m_nHomeState == kHome_Open || bBlocked) return;
  if (m_Pad.m_uReleased & kButtonSelect) {
    if (!m_bReplaySkip) {
      m_nHomeState = kHome_Wanted;
      return;
    }
    m_bReplaySkip = 0;
  }
  m_nHomeState = GameInputService::Instance()->IsPadDisconnected() ? kHome_Wanted : kHome_None;
}

void GameFlow::CheckForHomeMenu() {
  if (m_nHomeState == kHome_None || m_nState != kState_InGame) return;
  if (m_pFrontendMan && g_FrontEnd->HasActiveScreen()) return;
  if (TaskMan::c_pTheInstance && TaskMan::c_pTheInstance->GetSnapshotRequests() != 0) return;
  if (m_pFrontendMan && g_FrontEnd->IsScreenChanging()) return;
  if (g_Screens->IsPauseMenuOnScreen() || g_InGame->IsShotBannerVisible()) return;
  if (MemStickUtil::IsBusy() || g_Network->IsOnlineUtilsBusy()) return;
  if (g_Alerts->IsAlertOnScreen()) {
    m_nHomeState = kHome_None;
    return;
  }
  if (g_InGame->IsBriefingVisible()) return;
  const bool bReplaying = GameInputService::Instance()->IsReplaying();
  if (!g_Tutorials->IsTutorialRunning() && bReplaying) return;
  if (CommonGameData::c_pTheInstance && CommonGameData::c_pTheInstance->GetSinglePlayerWon()) return;
  m_nHomeState = kHome_Open;
}

void GameFlow::UpdateHomeScreen() {
  GameFlow* pFlow = c_pTheInstance;
  if (!pFlow || pFlow->m_nHomeState != kHome_Open) return;
  g_Tutorials->HideTutorialPopUps();
  if (!g_Alerts->IsAlertOnScreen()) g_Screens->PushPauseMenu();
  pFlow->m_nHomeState = kHome_None;
}

void GameFlow::CancelHomeMenuRequest() {
  if (c_pTheInstance && c_pTheInstance->m_nHomeState == kHome_Open) c_pTheInstance->m_nHomeState = kHome_None;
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

TaskObject* GameFlow::CreateChild(const char* pClassName) {
  ZymPtr<TaskObject> pTask;
  // The factory's reference goes to the holder.
  pTask.Attach(ClassFactory::CreateTask(pClassName));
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
  m_pGameshare = nullptr;
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillAllChildren(this);
}

void GameFlow::KillEmitters(bool bAtZero) { FlowEngine::KillAllEmitters(bAtZero ? 0 : BaseTask::GetCurrentTime()); }
