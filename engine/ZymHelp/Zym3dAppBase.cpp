/*
 * Drives a display application's frame loop and connects it with the render manager, the camera
 * and the window. AppInit opens the display and creates the camera; Run then calls RenderFrame
 * until the running flag is cleared, each frame doing its logic half before its graphics half.
 * Display changes are mostly recorded as flags and sizes, which LogicFrame applies once per frame,
 * whereas MinimizeApp acts at once. Window and input code reach the application through static
 * hooks that the constructor installs and the destructor takes out.
 */
#include "ZymHelp/Zym3dAppBase.h"

#include <cstdio>

#include "XApp/FpsCounter.h"
#include "XApp/InputService.h"
#include "XApp/Message.h"
#include "XApp/TaskManager.h"
#include "XBase/Vezed.h"
#include "XBase/XNullStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "XCtr/XTimer.h"
#include "XMath/XFrustum.h"
#include "XRender/IXRenderManager.h"
#include "XRender/XIPhoneRenderManager.h"
#include "XS/XCamera.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglWindow.h"
#include "ZymHelp/FramePacer.h"
#include "ZymHelp/ZymHelpUnit.h"
#include "platform/PlatformDisplay.h"
#include "platform/PlatformGLContext.h"
#include "platform/PlatformWindow.h"

namespace ZymHelp {

ZYM_DEFINE_ABSTRACT_CLASS(Zym3dAppBase, ZymAppBase, ZymHelp, kCategory_Object, 0x6C0E93B4, 0xD157, 0x4A2E, 0x8F61,
                          0x27B9A3E0C54D);
ZYM_INTERFACE_MAP(Zym3dAppBase, ZYM_INTERFACE(IXApplication));

// Shared by all applications in the process. The first one creates it on a null stream, so text
// can be printed to it before a real overlay exists.
XTextStream* Zym3dAppBase::c_pXovl = nullptr;

namespace {

// The display size before a minimise.
uint32_t uOldWidth = 0;
// Both sizes are written by MinimizeApp when there is a render manager, and read by AppRestored to
// ask for the former size.
uint32_t uOldHeight = 0;

// The frame-rate counter of the loop, over the last 100 frames.
FpsCounter& TheFpsCounter() {
  static FpsCounter s_counter;
  return s_counter;
}

// What the window and the input service ask of the application.
ZRESULT AppMessageHandler(const Message* pMessage) {
  // Returns 1, the answer for a message not taken care of, when there is no application or no
  // message.
  IXApplication* pApp = ZymGetApp();
  return pApp != nullptr && pMessage != nullptr ? pApp->HandleMessage(pMessage) : 1;
}

void AppQuit() {
  if (IXApplication* pApp = ZymGetApp()) pApp->Quit();
}

void AppRestoredHook() {
  if (ZymAppBase::c_pTheInstance == nullptr) return;
  // Only display applications install the hook.
  static_cast<Zym3dAppBase*>(ZymAppBase::c_pTheInstance)->AppRestored();
}

// Creates an object by class GUID and holds it through interface I; null
// when the class is missing or does not offer I.
template <class I>
ZymPtr<I> CreateAs(const _GUID& clsid, const _GUID& iid) {
  // QueryInterface hands out a counted reference, which Attach takes over without adding another;
  // the reference in pObject is dropped on return.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(clsid);
  ZymPtr<I> pResult;
  if (pObject != nullptr) {
    void* pv = nullptr;
    if (ZYM_SUCCEEDED(pObject->QueryInterface(iid, &pv))) pResult.Attach(static_cast<I*>(pv));
  }
  return pResult;
}

}  // namespace

Zym3dAppBase::Zym3dAppBase() : m_pClock(&ZymGetSystemTime) {
  uint32_t width = 0, height = 0;
  if (ZYM_SUCCEEDED(PlatformDisplay::GetMainDisplaySize(&width, &height))) {
    m_uWidth = width;
    m_uHeight = height;
  } else {
    // Without a display to ask, the initial window size of the process.
    m_uWidth = (uint32_t)gWidth;
    m_uHeight = (uint32_t)gHeight;
  }
  m_pNullStream = ZymCreate<XNullStream>();
  if (c_pXovl == nullptr) {
    c_pXovl = new XTextStream(m_pNullStream);
  } else {
    // Another application's stream stays; this one does not own it.
    m_uFrameFlags &= ~kFrame_OwnsOverlay;
  }
  // These hooks are process-wide: a later application replaces them with the same functions, which
  // look up the current application at each call.
  InputService::c_pAppMessageHandler = &AppMessageHandler;
  XOglWindow::c_pAppQuit = &AppQuit;
  XOglWindow::c_pAppRestored = &AppRestoredHook;
}

Zym3dAppBase::~Zym3dAppBase() {
  // Each hook is removed only if it is still the one installed here, so one set by other code
  // stays.
  if (InputService::c_pAppMessageHandler == &AppMessageHandler) InputService::c_pAppMessageHandler = nullptr;
  if (XOglWindow::c_pAppQuit == &AppQuit) XOglWindow::c_pAppQuit = nullptr;
  if (XOglWindow::c_pAppRestored == &AppRestoredHook) XOglWindow::c_pAppRestored = nullptr;
  if ((m_uFrameFlags & kFrame_OwnsOverlay) && c_pXovl != nullptr) {
    // The overlay is deleted before the null stream it was built on is released.
    delete c_pXovl;
    c_pXovl = nullptr;
  }
  m_pNullStream = nullptr;
  m_pRenderManager = nullptr;
  m_pCamera = nullptr;
}

// Turns elapsed time into the step for a frame. Only a pause gives 0; otherwise the step is at
// least 1, even at scale 0. The cap is applied before the scale, so a long stall cannot become one
// huge step, though a large scale can still exceed kMaxFrameDelta.
uint32_t Zym3dAppBase::ComputeFrameTime(uint32_t elapsed, float timeScale, bool bPaused) {
  if (bPaused) return 0;
  uint32_t capped = elapsed < kMaxFrameDelta ? elapsed : kMaxFrameDelta;
  float scaled = (float)capped * timeScale;
  uint32_t t = 0;
  // A negative or undefined product is no time at all; one too large for
  // 32 bits is held at the largest value.
  if (scaled >= 4294967040.0f) {
    // The limit is 2^32 - 256, the largest float below 2^32; converting a larger float to uint32_t
    // would be undefined.
    t = 0xFFFFFF00u;
  } else if (scaled > 0.0f) {
    t = (uint32_t)scaled;
  }
  // With 16 ms elapsed, scale 0.5 gives 8, while scale 0.01 gives 0.16, cut to 0 and raised to 1.
  return t == 0 ? 1 : t;
}

bool Zym3dAppBase::IsTimePaused() {
  return TaskManager::c_pInstance != nullptr && TaskManager::c_pInstance->IsPaused();
}

void Zym3dAppBase::SetClock(ClockFn pClock) { m_pClock = pClock != nullptr ? pClock : &ZymGetSystemTime; }

uint32_t Zym3dAppBase::GetOldWidth() { return uOldWidth; }
uint32_t Zym3dAppBase::GetOldHeight() { return uOldHeight; }

// Only the quit messages return 0 as taken care of. Focus and display messages are acted on but
// still return 1, so the caller sees them as unhandled.
ZRESULT Zym3dAppBase::HandleMessage(const Message* pMessage) {
  if (pMessage == nullptr) return 1;
  switch (pMessage->GetType()) {
    case kMsgQuit:
    case kMsgQuitRequest:
      // Clears the flag only; Run tests it at the end of the frame, so the current frame is
      // completed.
      m_uRunFlags &= ~kRunFlag_Running;
      return ZYM_OK;
    case kMsgFocusLost:
      OnFocusLost();
      break;
    case kMsgFocusGained:
      OnFocusGained();
      break;
    case kMsgDisplayRequest:
      m_uDisplayFlags |= kDisplay_Requested;
      break;
    default:
      break;
  }
  return 1;
}

float Zym3dAppBase::SetTimeScale(float scale) {
  float previous = m_fTimeScale;
  m_fTimeScale = scale;
  return previous;
}

ZRESULT Zym3dAppBase::Quit() {
  m_uRunFlags &= ~kRunFlag_Running;
  return ZYM_OK;
}

ZRESULT Zym3dAppBase::Run() {
  InitScene();
  FpsCounter& fps = TheFpsCounter();
  fps.Start();
  // Read after InitScene, so that the time spent setting up the scene does not count in the first
  // frame.
  uint32_t previous = m_pClock();
  FramePacer pacer;
  // The test comes at the end: one frame runs even if the running flag was cleared during
  // InitScene.
  do {
    if (m_pRenderManager != nullptr && !m_pRenderManager->GetSkipRendering() && c_pXovl != nullptr) {
      c_pXovl->PrintF("FPS: %3.1f\n", (double)fps.GetFps());
    }
    uint32_t now = m_pClock();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32.
    uint32_t elapsed = now - previous;
    previous = now;
    RenderFrame(elapsed);
    fps.Update();
    // A swap that does not wait for the retrace would let the loop draw as
    // fast as a core allows, frames nobody sees: the loop on the real clock
    // is held to 60 frames a second instead. A loop on a clock of its own
    // (tests, headless runs) keeps its own pace.
    if (m_pClock == &ZymGetSystemTime && !(m_pRenderManager != nullptr && m_pRenderManager->IsWaitingForRetrace()))
      pacer.Wait();
  } while (m_uRunFlags & kRunFlag_Running);
  return ZYM_OK;
}

ZRESULT Zym3dAppBase::RenderFrame(uint32_t ms) {
  LogicFrame(ms);
  GraphicsFrame(ms);
  return ZYM_OK;
}

// With logic disabled the whole half is skipped, including the event pump and any pending display
// change.
void Zym3dAppBase::LogicFrame(uint32_t ms) {
  if (!(m_uFrameFlags & kFrame_LogicEnabled)) return;
  uint32_t t = ComputeFrameTime(ms, m_fTimeScale, IsTimePaused());
  XTimer timer;
  timer.Start();
  UpdateScene(t);
  m_uLogicDuration = timer.Stop();
  PumpEvents();
  // Tested after the update and the event pump, so a change requested by either takes effect in
  // the same frame.
  if (m_uDisplayFlags & kDisplay_ChangePending) {
    if (m_pRenderManager != nullptr) {
      XRender::DisplaySettings settings;
      // Starts from the manager's current settings, so the fields not set below keep their values.
      if (const XRender::DisplaySettings* pCurrent = m_pRenderManager->GetDisplaySettings()) settings = *pCurrent;
      settings.m_nWidth = m_uWidth;
      settings.m_nHeight = m_uHeight;
      settings.m_bFullScreen = (m_uDisplayFlags & kDisplay_FullScreen) ? 1 : 0;
      settings.m_bWaitForRetrace = (m_uDisplayFlags & kDisplay_WaitForRetrace) ? 1 : 0;
      m_pRenderManager->SetDisplaySettings(&settings);
      m_pRenderManager->ChangeDisplay(settings.m_bFullScreen != 0);
    }
    // Done even without a render manager, so the request does not stay pending.
    m_uDisplayFlags &= ~kDisplay_ChangePending;
    m_uDisplayFlags |= kDisplay_Changed;
  }
}

void Zym3dAppBase::GraphicsFrame(uint32_t ms) {
  // Worked out again instead of taken from LogicFrame, whose update and events may have paused
  // time or changed the scale.
  uint32_t t = ComputeFrameTime(ms, m_fTimeScale, IsTimePaused());
  // Counts frames without a render manager too.
  ++m_uFrameCount;
  if (m_pRenderManager == nullptr) return;
  if (m_uFrameFlags & kFrame_RenderFrame2) {
    m_pRenderManager->RenderFrame2((int)t);
  } else {
    m_pRenderManager->RenderFrame((int)t);
  }
}

// The camera is created only once the display is open; on failure the caller gets ZYM_E_FAIL and
// no camera.
ZRESULT Zym3dAppBase::AppInit(bool) {
  if (!OpenDisplay()) return ZYM_E_FAIL;
  CreateCamera();
  return ZYM_OK;
}

ZRESULT Zym3dAppBase::AppCleanup() {
  CloseDisplay();
  return ZYM_OK;
}

// Hands the starting settings to a new render manager. Returning false leaves m_pRenderManager
// null, which the other methods here test before using it.
bool Zym3dAppBase::OpenDisplay() {
  m_pRenderManager = CreateAs<IXRenderManager>(CLSID_XIPhoneRenderManager, IID_IXRenderManager);
  if (m_pRenderManager == nullptr) {
    g_ZymHelp_LogContext.Error() << "No render manager: the display is not opened.\r\n";
    return false;
  }
  XRender::DisplaySettings settings;
  settings.m_nWidth = m_uWidth;
  settings.m_nHeight = m_uHeight;
  settings.m_nRefreshRate = m_uRefreshRate;
  settings.m_nRefreshRate2 = m_uRefreshRate;
  settings.m_nValue5 = m_nPassThrough5;
  settings.m_nValue6 = m_nPassThrough6;
  settings.m_bFullScreen = (m_uDisplayFlags & kDisplay_FullScreen) ? 1 : 0;
  settings.m_nFlag8 = (m_uDisplayFlags & kDisplay_Flag2) ? 1 : 0;
  settings.m_bWaitForRetrace = (m_uDisplayFlags & kDisplay_WaitForRetrace) ? 1 : 0;
  m_pRenderManager->SetDisplaySettings(&settings);
  return true;
}

// Cleanup runs while the reference is still held. A second call finds null and does nothing.
void Zym3dAppBase::CloseDisplay() {
  if (m_pRenderManager == nullptr) return;
  m_pRenderManager->Cleanup();
  m_pRenderManager = nullptr;
}

// A starting view from (7, 10, 4) towards the origin with Y up. The frustum is 1.28 by 0.96, a 4:3
// shape that does not follow the window's size.
void Zym3dAppBase::CreateCamera() {
  m_pCamera = CreateAs<IXCamera>(CLSID_XCamera, IID_IXCamera);
  ZYM_ASSERT(m_pCamera != nullptr);
  m_pCamera->SetPosition(XVector3{7.0f, 10.0f, 4.0f});
  m_pCamera->SetLookAt(XVector3{0.0f, 0.0f, 0.0f});
  m_pCamera->SetViewUp(XVector3{0.0f, 1.0f, 0.0f});
  XFrustum frustum;
  frustum.Left = -0.64f;
  frustum.Right = 0.64f;
  frustum.Top = -0.48f;
  frustum.Bottom = 0.48f;
  frustum.Front = 1.0f;
  frustum.Back = 1000.0f;
  frustum.Parallel = false;
  m_pCamera->SetFrustum(&frustum);
}

// Only records the request; LogicFrame carries it out. Of several calls before that, the last one
// wins.
void Zym3dAppBase::ChangeDisplayTo(uint32_t width, uint32_t height, bool bFullScreen, bool bWaitForRetrace,
                                   uint32_t refresh) {
  std::printf("ChangeDisplayTo w = %d, h = %d\n", (int)width, (int)height);
  m_uWidth = width;
  m_uHeight = height;
  m_uRefreshRate = refresh;
  m_uDisplayFlags &= ~(kDisplay_FullScreen | kDisplay_WaitForRetrace);
  if (bFullScreen) m_uDisplayFlags |= kDisplay_FullScreen;
  if (bWaitForRetrace) m_uDisplayFlags |= kDisplay_WaitForRetrace;
  m_uDisplayFlags |= kDisplay_ChangePending;
}

void Zym3dAppBase::MinimizeApp() {
  // Stays set until AppRestored clears it.
  bWindowedForMinimize = true;
  if (m_pRenderManager != nullptr) {
    XRender::DisplaySettings settings;
    if (const XRender::DisplaySettings* pCurrent = m_pRenderManager->GetDisplaySettings()) settings = *pCurrent;
    // Saved before the fields are overwritten below, since AppRestored needs the size the display
    // had.
    uOldWidth = settings.m_nWidth;
    uOldHeight = settings.m_nHeight;
    settings.m_nWidth = m_uWidth;
    settings.m_nHeight = m_uHeight;
    settings.m_bFullScreen = 0;
    settings.m_bWaitForRetrace = (m_uDisplayFlags & kDisplay_WaitForRetrace) ? 1 : 0;
    m_pRenderManager->SetDisplaySettings(&settings);
    m_pRenderManager->ChangeDisplay(false);
  }
  // The change has just been made here, so a pending one is dropped and LogicFrame does not make
  // another.
  m_uDisplayFlags &= ~kDisplay_ChangePending;
  m_uDisplayFlags |= kDisplay_Changed;
  if (g_WindowRef != nullptr) g_WindowRef->Minimize();
}

// Does nothing more if the display is already full screen. Otherwise it makes the context current,
// resets the window, and queues a return to full screen at the saved size for the next LogicFrame.
void Zym3dAppBase::AppRestored() {
  bWindowedForMinimize = false;
  if (m_pRenderManager == nullptr) return;
  const XRender::DisplaySettings* pCurrent = m_pRenderManager->GetDisplaySettings();
  if (pCurrent != nullptr && pCurrent->m_bFullScreen) return;
  if (XOglContext::m_pContext != nullptr) XOglContext::m_pContext->MakeCurrent();
  if (g_WindowRef != nullptr) g_WindowRef->SetFullScreen(0, 0, 0);
  ChangeDisplayTo(uOldWidth, uOldHeight, true, (m_uDisplayFlags & kDisplay_WaitForRetrace) != 0, m_uRefreshRate);
}

ZRESULT Zym3dAppBase::SaveScreenShot(const char* pName, IXStorage* pStorage) {
  // Without an open display there is no picture to save.
  if (m_pRenderManager == nullptr) return ZYM_E_FAIL;
  return m_pRenderManager->SaveScreenShot(pName, pStorage);
}

}  // namespace ZymHelp
