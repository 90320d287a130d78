// GameFlowHooks: the links from the start-up service, the game flow and the
// loading screen to the services that live outside this area: the render
// manager, the default storage, the audio manager, the application, the
// text service, the cosmetics store, the themes and the random landscape,
// the particle service, the fade, the front end with its screens and
// alerts, the game logic with its turn logic, replays, tutorials and
// banners, the network layer with the networked match, the single-player
// game screens and the mesh, sprite and text instances of the graphical
// resource manager. Bundles, resource instances, text keys, the time scale,
// the game logic and the replay state are reached through g_FlowHooks.
//
// Each service fills its entries when it starts and clears them when it
// stops; an empty entry means the service is not running, and the caller
// then does what the comment beside the entry says.
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"

class BaseTask;
class IXResourceInstance;
class TaskObject;

// Children of the game flow whose classes live outside this area.
enum class GameFlowChild : uint32_t {
  kReplayMan,
  kAIMan,
  kFrontEndParserMan,
  kFrontendBackground,
  kFrontendMan,
  kGameLogic,
  kTestArea,
  // Created with the game camera already given to it.
  kCameraMan,
  kCount
};

// Services of the start-up service whose classes live outside this area.
enum class StartUpService : uint32_t {
  kIntroWizard,
  kTextMan,
  kParticleMan,
  kThemeMan,
  kCallbackPool,
  kRandomLandscape,
  kFadeMan,
  kBlurMan,
  kHoleProgressHelper,
  kCount
};

struct GameFlowHooks {
  // ---- Creation ---------------------------------------------------------
  // A new child task of the kind, created by its class and not yet
  // initialised (empty or null: the child is not made).
  TaskObject* (*CreateChild)(GameFlowChild kind) = nullptr;
  // A new engine service of the kind, not yet added to the scheduler
  // (empty or null: the service is not made).
  BaseTask* (*CreateService)(StartUpService kind) = nullptr;

  // ---- Engine ---------------------------------------------------------
  // ZymGetRenderManager()->RenderFrame(0) and SetSwapBuffers (empty:
  // nothing is drawn).
  void (*RenderFrame)() = nullptr;
  void (*SetSwapBuffers)(bool bSwap) = nullptr;
  // The default storage's EnableLafMode and SetLafStream(none) (empty:
  // nothing).
  void (*EnableLafMode)(bool bEnable) = nullptr;
  void (*ClearLafStream)() = nullptr;
  // The audio manager's global pitch, environment type and forgetting of
  // paused sounds (empty: nothing).
  void (*SetGlobalPitchAdjust)(float pitch) = nullptr;
  void (*SetAudioEnvType)(uint32_t type) = nullptr;
  void (*ForgetPausedSounds)() = nullptr;
  // The application's Quit: the frame loop ends after this frame (empty:
  // nothing).
  void (*Quit)() = nullptr;
  // The engine's millisecond and high-resolution clocks (empty:
  // ZymGetSystemTime and ZymGetHiresTime).
  uint32_t (*GetSystemTimeMs)() = nullptr;
  uint64_t (*GetHiresTime)() = nullptr;
  // The engine scheduler's current time (empty: BaseTask::GetCurrentTime).
  uint32_t (*GetEngineTime)() = nullptr;
  // The particle service: kill every emitter and update it with the time
  // (empty: there is no particle service).
  void (*KillAllEmitters)(uint32_t updateTime) = nullptr;
  // FadeMan::StartFade (empty: no fade).
  void (*StartFade)(uint32_t, float, bool, bool) = nullptr;

  // ---- Text, cosmetics, themes and landscapes ----------------------------
  // TextMan::LoadLanguageFile / FreeLanguageFile (empty: no language).
  void (*LoadLanguageFile)() = nullptr;
  void (*FreeLanguageFile)() = nullptr;
  // Dizudive::LoadLandscapePacks, LoadFlags and LoadPlobAddons (empty:
  // nothing is loaded).
  void (*LoadLandscapePacks)() = nullptr;
  void (*LoadFlags)() = nullptr;
  void (*LoadPlobAddons)() = nullptr;
  // ThemeMan::ChooseRandomTheme, SetTheme and LoadResources (empty:
  // nothing).
  void (*ChooseRandomTheme)(bool bAll) = nullptr;
  void (*SetTheme)(uint32_t theme) = nullptr;
  void (*LoadThemeResources)(uint32_t what) = nullptr;
  // RandomLandscape::Initialize on the new instance, and Reset (empty:
  // nothing).
  void (*InitializeRandomLandscape)() = nullptr;
  void (*ResetRandomLandscape)() = nullptr;

  // ---- Front end --------------------------------------------------------
  // FrontendMan::InitCamera with the game camera and scenes 32 and 31 bound
  // to the game camera; scene 3 bound to the HUD camera (empty: nothing).
  void (*InitFrontendCamera)() = nullptr;
  void (*BindHudScene)() = nullptr;
  // FrontendMan::InGame on the new front-end manager (empty: nothing).
  void (*FrontendInGame)() = nullptr;
  // AttractScreen::ScreenStackPush and UserProfileHomeScreen::ScreenStackPush
  // (empty: no screen).
  void (*PushAttractScreen)() = nullptr;
  void (*PushHomeMenu)() = nullptr;
  // FrontendMan::ScreenStackClear (empty: nothing).
  void (*ClearScreenStack)() = nullptr;
  // The front-end manager has an active screen; hide the tree of that
  // screen's window (empty: no screen).
  bool (*HasActiveScreen)() = nullptr;
  void (*HideActiveScreenWindow)() = nullptr;
  // A screen transition is pending or a camera pan runs (empty: neither).
  bool (*IsScreenChanging)() = nullptr;
  // The home menu is on screen (empty: it is not).
  bool (*IsHomeMenuOnScreen)() = nullptr;
  // GenericScreen: an alert is on screen; the option an alert with the text
  // key reports (-1 for none); hide that alert; remove every alert (empty:
  // no alert).
  bool (*IsAlertOnScreen)() = nullptr;
  int32_t (*GetAlertOption)(const char* pKey) = nullptr;
  void (*HideAlert)(const char* pKey) = nullptr;
  void (*KillAlerts)() = nullptr;

  // ---- Game -------------------------------------------------------------
  // The turn logic's briefing box: active and visible, or visible (empty:
  // no briefing box).
  bool (*IsBriefingActiveAndVisible)() = nullptr;
  bool (*IsBriefingVisible)() = nullptr;
  // The shot-event banner is visible (empty: it is not).
  bool (*IsShotBannerVisible)() = nullptr;
  // The online menus' utilities are busy (empty: they are not).
  bool (*IsNetUtilsBusy)() = nullptr;
  // BaseTutorial::HidePopUp and Tutorial3::HidePopup (empty: nothing).
  void (*HideTutorialPopUps)() = nullptr;
  // The restart of a running game, in the order it is done:
  // ReplayMan::StopReplaying; BaseLandscape::UpdateRestartSnaphot when a
  // landscape manager exists; ReplayMan::RestoreSnapshot(0);
  // ReplayMan::StartRecording(true, 0xFFFFFFFF) (empty: skipped).
  void (*StopReplaying)() = nullptr;
  void (*UpdateRestartSnapshot)() = nullptr;
  void (*RestoreReplaySnapshot)(uint32_t index) = nullptr;
  void (*StartRecording)(bool bFlag, uint32_t limit) = nullptr;
  // The turn logic exists; its sudden death is on; then, in order,
  // DisenpushifyHudState, HudMan2::Enable(true), RestartPlobNames and
  // ResetTrueCurrentRoundTime (empty: no turn logic).
  bool (*HasTurnLogic)() = nullptr;
  bool (*IsSuddenDeath)() = nullptr;
  void (*RestartTurnLogic)() = nullptr;
  // EventsSFX::EndCurrentEventNow; the background's ResetBackgroundAnims;
  // PlobMan::ResetPlobAnims and SetPlobAddons (empty: skipped).
  void (*EndCurrentEvent)() = nullptr;
  void (*ResetBackgroundAnims)() = nullptr;
  void (*ResetPlobAnims)() = nullptr;
  void (*SetPlobAddons)() = nullptr;
  // The single-player chain's next games: CampaignGameScreen::Play,
  // DLCCampaignScreen::Play, PuzzleGameScreen::Play (empty: the chain
  // ends).
  void (*PlayCampaign)(uint32_t index) = nullptr;
  void (*PlayWarZoneMission)(uint32_t index) = nullptr;
  void (*PlayPuzzle)(uint32_t index) = nullptr;

  // ---- Network ----------------------------------------------------------
  // WiFiGame::IsActive, IsInPlay and Reset; NetSteam::GetGameStyle (empty:
  // no networked match, game style 0).
  bool (*IsNetMatchActive)() = nullptr;
  bool (*IsNetMatchInPlay)() = nullptr;
  void (*ResetNetMatch)(uint32_t how) = nullptr;
  uint32_t (*GetSteamGameStyle)() = nullptr;
  // The network layer at quitting: kill the net::matron task, net::Update,
  // whether net::matron reports itself dead, net::Shutdown (empty: nothing;
  // an empty IsNetMatronDead counts as dead at once).
  void (*KillNetMatron)() = nullptr;
  void (*NetUpdate)() = nullptr;
  bool (*IsNetMatronDead)() = nullptr;
  void (*NetShutdown)() = nullptr;
  // NetSteam::HasAcceptedInvitation (empty: none).
  bool (*HasAcceptedInvitation)() = nullptr;

  // ---- Loading screen instances -------------------------------------------
  // The application's front-end centre, HUD centre and HUD frustum size
  // (empty: the 480 x 320 front-end and 480 x 272 HUD design areas).
  XVector3 (*GetFrontendCentre)() = nullptr;
  XVector3 (*GetHudCentre)() = nullptr;
  void (*GetHudFrustumSize)(float& width, float& height) = nullptr;
  // XMeshInstance: play the named animation; move it to its end (time
  // weight at its length); advance the instance by ms; whether the playing
  // animation has completed (empty: nothing plays, and every animation
  // counts as completed).
  void (*PlayAnim)(IXResourceInstance* pMesh, const char* pName, float speed, bool bLoop) = nullptr;
  void (*SetAnimToEnd)(IXResourceInstance* pMesh) = nullptr;
  void (*AdvanceMesh)(IXResourceInstance* pMesh, uint32_t ms) = nullptr;
  bool (*QueryAnimComplete)(IXResourceInstance* pMesh) = nullptr;
  // XSpriteSetInstance: one sprite of the size, and its colour (empty:
  // nothing).
  void (*SetSpriteSize)(IXResourceInstance* pSprites, float width, float height) = nullptr;
  void (*SetSpriteColour)(IXResourceInstance* pSprites, const XColor4ub& colour) = nullptr;
  // XTextInstance: shadowing and the width of its text (empty: no shadow
  // change, width 0).
  void (*SetTextShadow)(IXResourceInstance* pText, bool bShadow) = nullptr;
  float (*GetTextWidth)(IXResourceInstance* pText) = nullptr;
};

extern GameFlowHooks g_GameFlowHooks;
