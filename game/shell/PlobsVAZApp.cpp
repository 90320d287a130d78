#include "shell/PlobsVAZApp.h"

#include <cmath>
#include <cstdio>

#include "XApp/TaskManager.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymClock.h"
#include "XBase/ZymDefaultStorage.h"
#include "XMath/XColor4f.h"
#include "XRender/IXRenderManager.h"
#include "XS/XCamera.h"
#include "XSOGLES/XOglWindow.h"
#include "XSPx/ParticleService.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "ZymHelp/XCmdLine.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "flow/StartUp.h"
#include "hud/api/IHud.h"
#include "input/RawInputTranslator.h"
#include "landscape/LandscapeResources.h"
#include "landscape/PCLandscape.h"
#include "match/WiFiError.h"
#include "net/net.h"
#include "online/api/INetwork.h"
#include "profile/ControlMappingItem.h"
#include "shell/PlobsVAZMain.h"
#include "shell/SteppedClock.h"
#include "steam/ISteamClient.h"
#include "steam/SteamApi.h"
#include "steamservice/NetSteam.h"
#include "visuals/api/IEntityVisuals.h"

ZYM_DEFINE_ABSTRACT_CLASS(PlobsVAZApp, ZymHelp::ZymTaskAppBase, PlobsVAZ, kCategory_Object, 0x5E3A71C2, 0x94B0, 0x4D1F,
                          0xA6E8, 0x2C7B19F40D53);
ZYM_INTERFACE_MAP(PlobsVAZApp, ZYM_INTERFACE(IXApplication));

float kfSafeZonePc = 0.0f;
bool g_bShowDebugMenuCamera = false;

namespace {

// The aspect thresholds 4:3 and 16:9 in single precision.
constexpr float kAspect4x3 = 4.0f / 3.0f;
constexpr float kAspect16x9 = 16.0f / 9.0f;
// The game camera's extents at unit distance.
constexpr float kGameHalfHeight = 0.48f;
constexpr float kGameWideHalfWidth = 0.8533333f;
// A game camera at z = 0 projects as if it stood this far off.
constexpr float kDepthGuard = 1e-8f;
// The archives the build packs data into, each beside the folder whose
// files it holds (tools/zippack): the levels and the bundles.
const char* const kPackedArchives[] = {"common:/Levels.zip", "data:/Bundles.zip"};

PlobsVAZApp* TheApp() { return dynamic_cast<PlobsVAZApp*>(ZymHelp::ZymAppBase::c_pTheInstance); }

ZymPtr<IXCamera> NewCamera() {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_XCamera);
  ZymPtr<IXCamera> pCamera;
  void* pv = nullptr;
  if (pObject != nullptr && ZYM_SUCCEEDED(pObject->QueryInterface(IID_IXCamera, &pv)))
    pCamera.Attach(static_cast<IXCamera*>(pv));
  ZYM_ASSERT(pCamera != nullptr);
  return pCamera;
}

// How often a process the hub holds looks at its window's events.
constexpr uint32_t kHeldLookMs = 200;

void PlaceCamera(IXCamera* pCamera, float x) {
  pCamera->SetPosition(XVector3{x, 0.0f, kHUDCamOffset});
  pCamera->SetLookAt(XVector3{x, 0.0f, 0.0f});
}

}  // namespace

void SteamAPIDebugMessageHook(int severity, const char*) {
  if (severity >= 2) g_bSteamEnabled = false;
}

const char* const PlobsVAZApp::c_SceneNames[kNumScenes] = {
    "kSceneBackground",
    "kSceneBackgroundParticles",
    "kSceneBlurEffect",
    "kSceneBackgroundSnow",
    "kSceneWaterBack",
    "kSceneLandscape",
    "kScenePickups",
    "kScene3D",
    "kScenePlobs",
    "kSceneFrontPlobs",
    "kSceneWeapons",
    "kScene3DAlpha",
    "kSceneForegroundParticles",
    "kSceneWaterFront",
    "kSceneWaterBubbles",
    "kSceneDebugText",
    "kScene3DCursors",
    "kSceneHUD0",
    "kSceneHUD",
    "kSceneHUD2",
    "kSceneHUD3",
    "kSceneBlur",
    "kSceneFrontendWindow",
    "kSceneFrontendDecals0",
    "kSceneFrontendDecals",
    "kSceneFrontendText",
    "kSceneFrontendImage",
    "kSceneFrontendCursor",
    "kSceneFrontendKeyboardWindow",
    "kSceneFrontendKeyboardCursor",
    "kSceneFrontendKeyboardText",
    "kSceneFrontendExtras",
    "kScenePopup1",
    "kScenePopup2",
    "kScenePopup3",
    "kScenePopup4",
    "kScenePopup5",
    "kScenePopup6",
    "kScenePopup7",
    "kScenePopup8",
    "kScenePopup9",
};

PlobsVAZApp::PlobsVAZApp() {
  // The first frame sets the cameras up again after start-up.
  m_uDisplayFlags |= kDisplay_Changed;
}

PlobsVAZApp::~PlobsVAZApp() {
  ClearPerfBrackets();
  m_pStartUp = nullptr;
  m_pFrontendCamera = nullptr;
  m_pHudCamera = nullptr;
}

ZRESULT PlobsVAZApp::Run() {
  if (!SteppedClock::IsOn()) return Zym3dAppBase::Run();
  // The stepped clock of a test run: one logic step a pass, as fast as the
  // logic goes, in lockstep with the hub's other stepping processes when
  // asked; a frame drawn every k-th pass.
  InitScene();
  const uint32_t drawEvery = SteppedClock::GetDrawEvery();
  const bool bLockstep = SteppedClock::GetWindow() != 0;
  do {
    // The hub holds a process while every stepping process is idle, for as
    // long as the others take: meanwhile it sleeps, and only its window's
    // events are handled, so that a request to quit still ends it.
    if (bLockstep && !SteamAPI_WaitForStep(kHeldLookMs)) {
      processEvent();
      continue;
    }
    SteppedClock::Advance();
    LogicFrame(SteppedClock::kStepMs);
    if (bLockstep) SteamAPI_StepDone();
    if (SteppedClock::GetSteps() % drawEvery == 0) GraphicsFrame(SteppedClock::kStepMs);
  } while (m_uRunFlags & kRunFlag_Running);
  // The others step on without this process.
  if (bLockstep) SteamAPI_StopStepping();
  return ZYM_OK;
}

ZRESULT PlobsVAZApp::InitScene() { return Zym3dAppBase::InitScene(); }

ZRESULT PlobsVAZApp::RegisterResources() { return ZYM_OK; }

int PlobsVAZApp::ConvertMesh(IXGraphSet*) { return 0; }

ZRESULT PlobsVAZApp::AppInit(bool bUnquantised) {
  // Sound on: the first two audio flags off. Then the engine's start-up:
  // classes, managers, options, display, resources, audio and input.
  GetAudioFlags()[0] = 0;
  GetAudioFlags()[1] = 0;
  ZRESULT result = ZymTaskAppBase::AppInit(bUnquantised);
  if (result < 0) return result;

  ZymPtr<IXStorage> pStorage = ZymGetDefaultStorage();
  InitializeArm();
  InitMappedPaths();
  MountPackedData();
  if (XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance)
    pGrm->LoadStringTables("bundles:/BundleStrings.zym");
  ControlMappingItem::InitializeControlMap();
  RegisterScenes();
  RegisterCallbackFunctions();
  SetupCameras();

  // The game's start-up service, a top-level service of the engine's task
  // manager; its birth message starts the game.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_StartUp);
  if (pObject != nullptr) {
    m_pStartUp = ZymFromPrimaryInterface<BaseTask>(pObject.Get());
    if (TaskManager* pTasks = GetTaskManager()) pTasks->AddTask(m_pStartUp.Get(), TaskManager::kRootTaskId);
  }

  ResetClearColour();
  g_Network->RetrieveLeaderboardData();
  return result;
}

ZRESULT PlobsVAZApp::AppCleanup() {
  m_pStartUp = nullptr;
  g_Network->NetShutdown();
  if (!PumpNetworkUntilDead())
    g_PlobsVAZ_LogContext.Error().PrintF("the network layer did not stop within %u updates",
                                         (unsigned)kNetShutdownUpdates);
  ZRESULT result = ZymTaskAppBase::AppCleanup();
  // The Steam layer goes whether or not its hub is still there: it holds
  // the information overlay's text lines, which must be back in the
  // resource manager's pools before the engine's clean-up empties them
  // (a game that had lost its hub kept them, and its quit ended in an
  // assertion).
  g_Network->NetSteamShutDown();
  if (g_bSteamEnabled) {
    g_Network->NetShutdown();
    g_bSteamEnabled = false;
  }
  // A lost hub switched the Steam features off, but its client is still
  // there: it goes now too, not among the process's static objects at exit
  // (after the registry it leaves).
  SteamAPI_Shutdown();
  return result;
}

bool PlobsVAZApp::PumpNetworkUntilDead() {
  for (uint32_t i = 0; i < kNetShutdownUpdates; ++i) {
    if (g_Network->IsNetMatronDead()) return true;
    g_Network->NetUpdate();
  }
  return g_Network->IsNetMatronDead();
}

void PlobsVAZApp::SignInAgainAfterLostHub() {
  if (!g_bCheckForSteam || !NetSteam::HasLostHub()) return;
  const uint32_t now = ZymGetSystemTime();
  if ((int32_t)(now - m_uNextSignIn) < 0) return;
  m_uNextSignIn = now + kSignInRetryMs;
  // The lobby and the match of the lost hub end first (the network error's
  // alert answered, the network layer shut down): a new sign-in under them
  // would make them look alive again.
  if (WiFiError::IsBusy() || net::GetMode() != 0) return;
  // Tried without waiting: the game stays live while the hub is away.
  if (!SteamAPI_TryInit()) return;
  g_bSteamEnabled = true;
  // Whatever lobby the lost connection left behind is forgotten.
  if (NetSteam* pSteam = NetSteam::PeekInstance()) pSteam->EndGame();
  g_PlobsVAZ_LogContext.Message().PrintF("PlobsVAZApp: signed in to the online service again\n");
}

ZRESULT PlobsVAZApp::UpdateScene(uint32_t ms) {
  StartPerfBracket(cWhite, "Frame update");
  if (g_bSteamEnabled) {
    SteamAPI_RunCallbacks();
    g_Network->NetSteamTick(ZymGetSystemTime());
  } else {
    SignInAgainAfterLostHub();
  }
  if (g_bShowFEGrid) DrawFrontendGrid();
  if (m_uDisplayFlags & kDisplay_Changed) {
    PCLandscape::AddRenderingHook();
    g_Visuals->AddCustomDrawRenderingHook();
    SetupCameras();
    m_uDisplayFlags &= ~kDisplay_Changed;
  }
  ZRESULT result = ZymTaskAppBase::UpdateScene(ms);
  EndPerfBracket();
  RenderPerfInfo();
  ClearPerfBrackets();
  if (g_bPendingPerfInfoChange) {
    g_bShowPerfInfo = !g_bShowPerfInfo;
    g_bPendingPerfInfoChange = false;
  }
  return result;
}

ZRESULT PlobsVAZApp::OnFocusGained() {
  if (RawInputTranslator* p = RawInputTranslator::GetInstance()) p->CheckForPrimaryMouseChange();
  return ZYM_OK;
}

ZRESULT PlobsVAZApp::OnFocusLost() {
  if (RawInputTranslator* p = RawInputTranslator::GetInstance()) p->OnFocusLost();
  return ZYM_OK;
}

ZRESULT PlobsVAZApp::InitCommandLine() {
  char path[kUserDocPathSize + 16];
  std::snprintf(path, sizeof(path), "%s%s", g_UserDocPath, "local.cfg");
  ParseConfigFile(path);
  if (ZymHelp::XCmdLine* pCmdLine = ZymHelp::ZymGetCmdLine()) ParseCommandLine(pCmdLine);

  if (g_bCheckForSteam) {
    g_bSteamEnabled = SteamAPI_Init();
    if (g_bSteamEnabled && SteamClient()) SteamClient()->SetWarningMessageHook(&SteamAPIDebugMessageHook);
    // A test run in lockstep steps with the hub's other stepping processes
    // from here on.
    if (g_bSteamEnabled && SteppedClock::GetWindow() != 0 && !SteamAPI_StartStepping(SteppedClock::GetWindow()))
      std::fprintf(stderr, "PlobsVAZApp: lockstep could not start: the stepped clock runs free\n");
  }
  return ZYM_OK;
}

ZRESULT PlobsVAZApp::HandleCommand(const char* pName, const char* pValue) {
  HandleGameOption(pName, pValue);
  return ZymTaskAppBase::HandleCommand(pName, pValue);
}

void PlobsVAZApp::SetZymVolumes(float music, float effects) {
  IXAudioManager* pAudio = GetAudioManager();
  if (!pAudio) return;
  pAudio->SetVolumeMusic(music * 0.8f);
  pAudio->SetVolumeSfx(effects);
}

void PlobsVAZApp::ResetClearColour() {
  if (!GetRenderManager()) return;
  XColor4f black{0.0f, 0.0f, 0.0f, 1.0f};
  GetRenderManager()->SetClearColorBuffer(true, &black);
}

void PlobsVAZApp::InitMappedPaths() {
  IXStorage* pStorage = ZymGetDefaultStorage();
  if (!pStorage) return;
  const char* pGame = g_GamePath;
  for (const char* pPrefix : {"audio", "common", "data", "bundles"}) pStorage->InsertMappedPath(pPrefix, "", nullptr);
  pStorage->InsertMappedPath("modules", "Data/Modules", nullptr);
  pStorage->InsertMappedPath("video", "Data/Movie", nullptr);
  pStorage->InsertMappedPath("weapons", "", nullptr);
  std::printf("Game Path is %s\n", pGame);
  std::printf("Path is %s\n", pGame);
  pStorage->InsertMappedPath("ROOT", pGame, nullptr);

  // Every path is the game path with a suffix; the buffers hold any game
  // path with the longest suffix.
  char path[kGamePathSize + 64];
  std::snprintf(path, sizeof(path), "%s/Contents/Resources/", pGame);
  pStorage->InsertMappedPath("data", path, nullptr);
  std::snprintf(path, sizeof(path), "%s/Contents/Resources/CommonData", pGame);
  pStorage->InsertMappedPath("common", path, nullptr);
  std::snprintf(path, sizeof(path), "%s/Contents/Resources/", pGame);
  pStorage->InsertMappedPath("audio", path, nullptr);
  if (IXAudioManager* pAudio = GetAudioManager()) pAudio->SetAudioDataPath(path);
  std::snprintf(path, sizeof(path), "%s/Contents/Resources/Bundles", pGame);
  pStorage->InsertMappedPath("bundles", path, nullptr);
  pStorage->InsertMappedPath("preload", path, nullptr);
  std::snprintf(path, sizeof(path), "%s/Contents/Resources/Movie", pGame);
  pStorage->InsertMappedPath("video", path, nullptr);
  std::snprintf(path, sizeof(path), "%s/", pGame);
  pStorage->InsertMappedPath("update", path, nullptr);
}

void PlobsVAZApp::MountPackedData() {
  // A missing archive is not an error here: the files it would hold may
  // lie loose, and those that do not are reported when they are opened.
  for (const char* pArchive : kPackedArchives) {
    ZymSuppressFileOpenWarnings(true);
    const ZRESULT r = MountArchive(XString(pArchive));
    ZymSuppressFileOpenWarnings(false);
    if (r < 0) g_PlobsVAZ_LogContext.Message().PrintF("PlobsVAZApp: no packed data in %s\n", pArchive);
  }
}

void PlobsVAZApp::RegisterScenes() {
  if (XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance) {
    for (uint32_t i = 0; i < kNumScenes; ++i) {
      pGrm->RegisterScene(XString(c_SceneNames[i]), (unsigned char)i);
      pGrm->SetSceneCulling((unsigned char)i, false);
    }
  }
  SetSceneCount(kNumScenes);
}

void PlobsVAZApp::RegisterCallbackFunctions() {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pGrm) return;
  pGrm->RegisterInitCallback(XString("ConvertMesh"), &PlobsVAZApp::ConvertMesh);
  pGrm->RegisterCustomInitCallback(XString("Create1x1Particle"), &ParticleService::Create1x1CustomResource);
  pGrm->RegisterCustomInitCallback(XString("Create1x1AdditiveParticle"),
                                   &ParticleService::Create1x1AdditiveCustomResource);
  pGrm->RegisterCustomInitCallback(XString("Create2x2Particle"), &ParticleService::Create2x2CustomResource);
  pGrm->RegisterCustomInitCallback(XString("Create2x2AdditiveParticle"),
                                   &ParticleService::Create2x2AdditiveCustomResource);
  pGrm->RegisterCustomInitCallback(XString("Create4x4Particle"), &ParticleService::Create4x4CustomResource);
  pGrm->RegisterCustomInitCallback(XString("Create4x4AdditiveParticle"),
                                   &ParticleService::Create4x4AdditiveCustomResource);
  RegisterLandscapeResourceCallbacks(pGrm);
  g_Visuals->RegisterCustomDrawCallbacks(pGrm);
}

// ---- Performance overlay

namespace {

PlobsVAZApp::PerfClockFn l_pPerfClock = nullptr;

uint64_t PerfNow() { return l_pPerfClock ? l_pPerfClock() : ZymGetHiresTime(); }

// One frame of 60 Hz in microseconds, and the overlay's height.
constexpr uint32_t kPerfFrameMicroseconds = 16666;
constexpr float kPerfHeight = kfDesiredHudHeight;

}  // namespace

PerfBracketInfo::~PerfBracketInfo() {
  delete m_pFirstChild;
  // Siblings one after another, so a long list does not nest deletions.
  PerfBracketInfo* p = m_pNextSibling;
  while (p) {
    PerfBracketInfo* pNext = p->m_pNextSibling;
    p->m_pNextSibling = nullptr;
    delete p;
    p = pNext;
  }
}

void PlobsVAZApp::SetPerfClock(PerfClockFn pClock) { l_pPerfClock = pClock; }

void PlobsVAZApp::StartPerfBracket(const XColor4ub& colour, const char* pName) {
  if (!g_bShowPerfInfo || !IsRunning()) return;
  PerfBracketInfo* p = new PerfBracketInfo();
  p->m_Colour = colour;
  p->m_Name = XString(pName);
  p->m_uStart = PerfNow();
  if (!m_pPerfRoot) {
    m_pPerfRoot = p;
  } else if (m_pPerfCurrent) {
    p->m_pParent = m_pPerfCurrent;
    PerfBracketInfo** ppLast = &m_pPerfCurrent->m_pFirstChild;
    while (*ppLast) ppLast = &(*ppLast)->m_pNextSibling;
    *ppLast = p;
  } else {
    // The root was closed already: a bracket opened after it has no place
    // in this frame's tree.
    delete p;
    return;
  }
  m_pPerfCurrent = p;
}

void PlobsVAZApp::EndPerfBracket() {
  if (!g_bShowPerfInfo || !IsRunning() || !m_pPerfCurrent) return;
  m_pPerfCurrent->m_uEnd = PerfNow();
  m_pPerfCurrent = m_pPerfCurrent->m_pParent;
}

void PlobsVAZApp::ClearPerfBrackets() {
  delete m_pPerfRoot;
  m_pPerfRoot = nullptr;
  m_pPerfCurrent = nullptr;
}

void PlobsVAZApp::DrawOverlayLine(const XVector3& from, const XVector3& to, const XColor4ub& colour) {
  if (IXRenderManager* pRender = GetRenderManager())
    pRender->DrawDebugLine(kDebugLineScene, from, to, colour.r, colour.g, colour.b, false);
}

void PlobsVAZApp::RenderPerfInfo() {
  const PerfBracketInfo* pRoot = m_pPerfRoot;
  if (!pRoot) return;
  // The high-resolution clock counts milliseconds on this system.
  auto micros = [](uint64_t from, uint64_t to) { return to > from ? (uint32_t)((to - from) * 1000u) : 0u; };
  const uint32_t total = micros(pRoot->m_uStart, pRoot->m_uEnd);
  const uint32_t frames = total / kPerfFrameMicroseconds + 1;
  const uint32_t span = frames * kPerfFrameMicroseconds;
  const float scale = kPerfHeight / (float)span;

  for (uint32_t t = 0; t < span; t += 1000)
    DrawOverlayLine(XVector3{10, t * scale, 0}, XVector3{11, t * scale, 0}, cWhite);
  for (uint32_t k = 0; k <= frames; ++k) {
    float y = k * kPerfHeight / (float)frames;
    DrawOverlayLine(XVector3{10, y, 0}, XVector3{6, y, 0}, cWhite);
  }

  // Depth first: a bracket, its children one level deeper, then its next
  // sibling.
  PerfBracketInfo* p = m_pPerfRoot;
  uint32_t depth = 0;
  while (p) {
    p->m_uDuration = micros(p->m_uStart, p->m_uEnd);
    const float x = 4.0f * depth + 10.0f;
    const float y0 = micros(pRoot->m_uStart, p->m_uStart) * scale;
    const float y1 = micros(pRoot->m_uStart, p->m_uEnd) * scale;
    DrawOverlayLine(XVector3{x, y0, 0}, XVector3{x, y1, 0}, p->m_Colour);
    DrawOverlayLine(XVector3{x, y0, 0}, XVector3{x + 2.0f, y0, 0}, p->m_Colour);
    if (p->m_pFirstChild) {
      p = p->m_pFirstChild;
      ++depth;
      continue;
    }
    while (p && !p->m_pNextSibling) {
      p = p->m_pParent;
      if (p) --depth;
    }
    if (p) p = p->m_pNextSibling;
  }
}

void PlobsVAZApp::DrawFrontendGrid() {
  const XFrustum& f = m_FrontendFrustum;
  // A line at a multiple of 10 is red, the four between green; the edges of
  // the design area blue.
  auto colourOf = [](int at, int step, int edge) {
    if (at == 0 || at == edge) return cBlue;
    return step == 0 ? cRed : cGreen;
  };
  for (int x = (int)(f.Left / 10.0f) * 10; (float)x < f.Right; x += 10)
    for (int step = 0; step < 10; step += 2)
      DrawOverlayLine(XVector3{(float)(x + step), f.Top, 0}, XVector3{(float)(x + step), f.Bottom, 0},
                      colourOf(x + step, step, (int)kfDesiredFrontendWidth));
  for (int y = (int)(f.Top / 10.0f) * 10; (float)y < f.Bottom; y += 10)
    for (int step = 0; step < 10; step += 2)
      DrawOverlayLine(XVector3{f.Left, (float)(y + step), 0}, XVector3{f.Right, (float)(y + step), 0},
                      colourOf(y + step, step, (int)kfDesiredFrontendHeight));
}

// ---- Cameras and transforms

void PlobsVAZApp::ComputeViews(uint32_t width, uint32_t height) {
  const float a = (float)width / (float)height;
  m_fAspectRatio = a;

  // Front end: the design area with its margin fills the display's height
  // when the display is at least 4:3 (or the ratio is not a number),
  // otherwise its width.
  {
    const float W = kfDesiredFrontendWidth, H = kfDesiredFrontendHeight, p = kfSafeZoneFrontendPc;
    XFrustum& f = m_FrontendFrustum;
    if (!(a < kAspect4x3)) {
      f.Top = -H * p;
      f.Bottom = (1.0f + p) * H;
      float w = (f.Bottom - f.Top) * a;
      f.Left = (w - W) * -0.5f;
      f.Right = f.Left + w;
    } else {
      f.Left = -W * p;
      f.Right = (1.0f + p) * W;
      float h = (f.Right - f.Left) / a;
      f.Top = (h - H) * -0.5f;
      f.Bottom = f.Top + h;
    }
    f.Front = 10.0f;
    f.Back = 1000.0f;
    f.Parallel = true;
  }

  // Game extents and HUD: wider than 16:9 keeps the height, anything else
  // the width.
  {
    const float W = kfDesiredHudWidth, H = kfDesiredHudHeight, p = kfSafeZonePc;
    XFrustum& f = m_HudFrustum;
    if (a > kAspect16x9) {
      m_fGameHalfHeight = kGameHalfHeight;
      m_fGameHalfWidth = a * kGameHalfHeight;
      f.Top = -H * p;
      f.Bottom = (1.0f + p) * H;
      float w = (f.Bottom - f.Top) * a;
      f.Left = (w - W) * -0.5f;
      f.Right = f.Left + w;
    } else {
      m_fGameHalfWidth = kGameWideHalfWidth;
      m_fGameHalfHeight = kGameWideHalfWidth / a;
      f.Left = -W * p;
      f.Right = (1.0f + p) * W;
      float h = (f.Right - f.Left) / a;
      f.Top = (h - H) * -0.5f;
      f.Bottom = f.Top + h;
    }
    f.Front = 10.0f;
    f.Back = 1000.0f;
    f.Parallel = true;
    if (g_bShowDebugMenuCamera) {
      float cx = (f.Left + f.Right) * 0.5f, cy = (f.Top + f.Bottom) * 0.5f;
      float w = f.Right - f.Left, h = f.Bottom - f.Top;
      f.Left = cx - w;
      f.Right = cx + w;
      f.Top = cy - h;
      f.Bottom = cy + h;
    }
  }

  XFrustum& g = m_GameFrustum;
  g.Left = -m_fGameHalfWidth;
  g.Right = m_fGameHalfWidth;
  g.Top = -m_fGameHalfHeight;
  g.Bottom = m_fGameHalfHeight;
  g.Front = 20.0f;
  g.Back = 50000.0f;
  g.Parallel = false;
}

void PlobsVAZApp::SetupCameras() {
  uint32_t width = m_uWidth, height = m_uHeight;
  if (IXRenderManager* pRender = GetRenderManager()) {
    if (const XRender::DisplaySettings* pSettings = pRender->GetDisplaySettings()) {
      width = pSettings->m_nWidth;
      height = pSettings->m_nHeight;
    }
  }
  bool bHidden = false;
  if (m_pHudCamera != nullptr) {
    const XVector3& pos = m_pHudCamera->GetPosition();
    bHidden = pos.x == kfHideHudOffset && pos.y == 0.0f && pos.z == kHUDCamOffset;
  }
  ComputeViews(width, height);

  m_pFrontendCamera = NewCamera();
  PlaceCamera(m_pFrontendCamera.Get(), 0.0f);
  m_pFrontendCamera->SetViewUp(XVector3{0.0f, 1.0f, 0.0f});
  m_pFrontendCamera->SetFrustum(&m_FrontendFrustum);
  for (uint32_t scene = kFirstFrontendScene; scene < kNumScenes; ++scene)
    SetSceneCamera(scene, m_pFrontendCamera.Get());

  if (IXCamera* pGame = GetCamera()) pGame->SetFrustum(&m_GameFrustum);

  m_pHudCamera = NewCamera();
  PlaceCamera(m_pHudCamera.Get(), bHidden ? kfHideHudOffset : 0.0f);
  m_pHudCamera->SetViewUp(XVector3{0.0f, 1.0f, 0.0f});
  m_pHudCamera->SetFrustum(&m_HudFrustum);

  for (uint32_t scene = 0; scene < kFirstHudScene; ++scene) SetSceneCamera(scene, GetCamera());
  for (uint32_t scene = kFirstHudScene; scene < kFirstFrontendScene; ++scene) SetSceneCamera(scene, m_pHudCamera.Get());
  g_Hud->SendHudEvent(3);
}

void PlobsVAZApp::WorldToHUD(const XVector3& world, XVector3& hud, bool) {
  XVector3 p = world;
  WorldToHUD(&p, 1, false);
  hud = XVector3{p.x, p.y, 0.0f};
}

void PlobsVAZApp::WorldToHUD(XVector2f* pPoints, int count, bool) {
  if (count <= 0 || !GetCamera()) return;
  const XVector3 c = GetCamera()->GetPosition();
  const float cz = c.z == 0.0f ? kDepthGuard : c.z;
  const XFrustum &g = m_GameFrustum, &h = m_HudFrustum;
  for (int i = 0; i < count; ++i) {
    pPoints[i].x = (pPoints[i].x - c.x) / cz / (g.Right - g.Left) * (h.Right - h.Left) + (h.Right + h.Left) / 2.0f;
    pPoints[i].y = (pPoints[i].y - c.y) / cz / (g.Bottom - g.Top) * (h.Bottom - h.Top) + (h.Bottom + h.Top) / 2.0f;
  }
}

void PlobsVAZApp::WorldToHUD(XVector3* pPoints, int count, bool) {
  if (count <= 0 || !GetCamera()) return;
  const XVector3 c = GetCamera()->GetPosition();
  const float cz = c.z == 0.0f ? kDepthGuard : c.z;
  const XFrustum &g = m_GameFrustum, &h = m_HudFrustum;
  for (int i = 0; i < count; ++i) {
    pPoints[i].x = (pPoints[i].x - c.x) / cz / (g.Right - g.Left) * (h.Right - h.Left) + (h.Right + h.Left) / 2.0f;
    pPoints[i].y = (pPoints[i].y - c.y) / cz / (g.Bottom - g.Top) * (h.Bottom - h.Top) + (h.Bottom + h.Top) / 2.0f;
  }
}

void PlobsVAZApp::HUDToWorld(XVector2f* pPoints, int count) {
  if (count <= 0 || !GetCamera()) return;
  const XVector3 c = GetCamera()->GetPosition();
  const XFrustum &g = m_GameFrustum, &h = m_HudFrustum;
  for (int i = 0; i < count; ++i) {
    pPoints[i].x = (pPoints[i].x - (h.Right + h.Left) / 2.0f) * ((g.Right - g.Left) * c.z / (h.Right - h.Left)) + c.x;
    pPoints[i].y = (pPoints[i].y - (h.Bottom + h.Top) / 2.0f) * ((g.Bottom - g.Top) * c.z / (h.Bottom - h.Top)) + c.y;
  }
}

void PlobsVAZApp::FEToHUD(XVector2f* pPoints, int count) {
  const XFrustum &f = m_FrontendFrustum, &h = m_HudFrustum;
  for (int i = 0; i < count; ++i) {
    pPoints[i].x = (pPoints[i].x - (f.Left - h.Left)) * (h.Right - h.Left) / (f.Right - f.Left);
    pPoints[i].y = (pPoints[i].y - (f.Top - h.Top)) * (h.Bottom - h.Top) / (f.Bottom - f.Top);
  }
}

void PlobsVAZApp::HUDToFE(XVector2f* pPoints, int count) {
  const XFrustum &f = m_FrontendFrustum, &h = m_HudFrustum;
  for (int i = 0; i < count; ++i) {
    pPoints[i].x = (pPoints[i].x - (h.Left - f.Left)) * (f.Right - f.Left) / (h.Right - h.Left);
    pPoints[i].y = (pPoints[i].y - (h.Top - f.Top)) * (f.Bottom - f.Top) / (h.Bottom - h.Top);
  }
}

bool PlobsVAZApp::IsOnScreen(const XVector3& world, bool) {
  if (!GetCamera()) return false;
  const XVector3 c = GetCamera()->GetPosition();
  const float cz = c.z == 0.0f ? kDepthGuard : c.z;
  const XFrustum &g = m_GameFrustum, &h = m_HudFrustum;
  float x = (world.x - c.x) / cz / (g.Right - g.Left) * (h.Right - h.Left) + (h.Right + h.Left) / 2.0f;
  if (x < h.Left || x > h.Right) return false;
  float y = (world.y - c.y) / cz / (g.Bottom - g.Top) * (h.Bottom - h.Top) + (h.Bottom + h.Top) / 2.0f;
  return !(y < h.Top || y > h.Bottom);
}

XVector3 PlobsVAZApp::GetHudCentre() {
  PlobsVAZApp* pApp = TheApp();
  if (!pApp) return XVector3{0.0f, 0.0f, 0.0f};
  const XFrustum& f = pApp->m_HudFrustum;
  return XVector3{(f.Left + f.Right) / 2.0f, (f.Top + f.Bottom) / 2.0f, 0.0f};
}

XVector3 PlobsVAZApp::GetFrontendCentre() {
  PlobsVAZApp* pApp = TheApp();
  if (!pApp) return XVector3{0.0f, 0.0f, 0.0f};
  const XFrustum& f = pApp->m_FrontendFrustum;
  return XVector3{(f.Left + f.Right) / 2.0f, (f.Top + f.Bottom) / 2.0f, 0.0f};
}

void PlobsVAZApp::RefreshCameras() {
  g_bShowDebugMenuCamera = !g_bShowDebugMenuCamera;
  SetupCameras();
  g_bShowDebugMenuCamera = !g_bShowDebugMenuCamera;
  SetupCameras();
}

void PlobsVAZApp::HideHudCam(bool bHide) {
  if (m_pHudCamera == nullptr) return;
  PlaceCamera(m_pHudCamera.Get(), bHide ? kfHideHudOffset : 0.0f);
}

bool PlobsVAZApp::IsWideScreen() const {
  return std::fabs(m_fAspectRatio - kAspect4x3) > std::fabs(m_fAspectRatio - kAspect16x9);
}
