// The window object and the window-event pump over the headless video
// driver: stored position and size, windowed sizing and full-screen cursor
// hiding, resizing into the viewport, the close box, minimising and
// restoring, keyboard and mouse events reaching the application's event
// target, and showing a frame handing it to the driver with at most two
// frames left undrawn.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XApp/InputService.h"
#include "XApp/Message.h"
#include "XBase/ZymPtr.h"
#include "XInput/XInputEventTarget.h"
#include "XSOGLES/DisplaySettings.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglScreen.h"
#include "XSOGLES/XOglWindow.h"
#include "engine/XBase/LogTestSupport.h"
#include "platform/PlatformDisplay.h"
#include "platform/PlatformGLContext.h"
#include "platform/PlatformWindow.h"

namespace {

// What reached the application and the event target.
std::vector<uint16_t> g_appMessages;
int g_quitCalls = 0;
int g_restoredCalls = 0;
std::vector<XInputEvent> g_inputEvents;

ZRESULT RecordAppMessage(const Message* pMessage) {
  g_appMessages.push_back(pMessage->GetType());
  return ZYM_OK;
}
void RecordQuit() { ++g_quitCalls; }
void RecordRestored() {
  // The game's restore hook runs while the flag is still set.
  EXPECT_TRUE(bWindowedForMinimize);
  ++g_restoredCalls;
}
int32_t RecordInput(const XInputEvent& event, void*) {
  g_inputEvents.push_back(event);
  return 0;
}

class XOglWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ogltest::StartEngine();
    ogltest::StartVideo();
    m_Settings.m_nWidth = 320;
    m_Settings.m_nHeight = 200;
    XRender::SetActiveDisplaySettings(&m_Settings);
    bWindowedForMinimize = false;
    g_appMessages.clear();
    g_inputEvents.clear();
    g_quitCalls = 0;
    g_restoredCalls = 0;
    InputService::c_pAppMessageHandler = &RecordAppMessage;
    XOglWindow::c_pAppQuit = &RecordQuit;
    XOglWindow::c_pAppRestored = &RecordRestored;
    m_pWindow = ZymCreate<XOglWindow>();
    m_pContext = ZymCreate<XOglContext>();
    StdoutCapture quiet;
    ASSERT_EQ(m_pContext->Initialize(m_pWindow), ZYM_OK);
    // Whatever the opening left in the queue goes before the test.
    processEvent();
  }
  void TearDown() override {
    XInputEventTarget::RemoveEventHandlers(this);
    StdoutCapture quiet;
    m_pContext = nullptr;
    m_pWindow = nullptr;
    XRender::SetActiveDisplaySettings(nullptr);
    InputService::c_pAppMessageHandler = nullptr;
    XOglWindow::c_pAppQuit = nullptr;
    XOglWindow::c_pAppRestored = nullptr;
    bWindowedForMinimize = false;
    if (!PlatformDisplay::IsCursorShown()) PlatformDisplay::ShowCursor();
  }

  uint32_t WindowId() const { return XOglContext::c_pWindow->GetId(); }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushWindowEvent(SDL_WindowEventID kind) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = (Uint8)kind;
    e.window.windowID = WindowId();
    Push(e);
  }
  void ListenForInput() {
    const XInputEventType types[] = {
        {kEventClassKeyboard, kEventRawKeyDown},
        {kEventClassKeyboard, kEventRawKeyUp},
        {kEventClassMouse, kEventMouseDown},
        {kEventClassMouse, kEventMouseUp},
        {kEventClassMouse, kEventMouseMoved},
        {kEventClassMouse, kEventMouseWheelMoved},
        {kEventClassKeyboard, kEventRawKeyModifiersChanged},
    };
    ASSERT_EQ(XInputEventTarget::InstallEventHandler(&RecordInput, 7, types, this), ZYM_OK);
  }
  void InitWindow(bool bFullScreen, unsigned int width = 320, unsigned int height = 200) {
    ASSERT_EQ(m_pWindow->Initialize(nullptr, "Deviz Ari", 0, 0, width, height, nullptr, bFullScreen, false), ZYM_OK);
  }

  XRender::DisplaySettings m_Settings;
  ZymPtr<XOglWindow> m_pWindow;
  ZymPtr<XOglContext> m_pContext;
};

TEST_F(XOglWindowTest, StoresPositionAndSizeInSixteenBits) {
  ZymPtr<XOglScreen> screen(ZymCreate<XOglScreen>());
  ASSERT_EQ(m_pWindow->Initialize(screen, "title", 7, 9, 320, 200, nullptr, false, false), ZYM_OK);
  EXPECT_EQ(m_pWindow->GetScreen(), static_cast<IXScreen*>(screen.Get()));
  EXPECT_EQ(screen->GetRefCount(), 2u);
  EXPECT_EQ(m_pWindow->GetPixelFormat(), nullptr);
  int x = 0, y = 0;
  EXPECT_EQ(m_pWindow->GetPosition(&x, &y), ZYM_OK);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  // The position is stored although the window does not move.
  EXPECT_EQ(m_pWindow->SetPosition(40, 50), ZYM_E_FAIL);
  m_pWindow->GetPosition(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
  // Sizes up to 65535 survive; SetSize leaves the platform window alone.
  EXPECT_EQ(m_pWindow->SetSize(2000, 1000), ZYM_OK);
  unsigned int w = 0, h = 0;
  EXPECT_EQ(m_pWindow->GetSize(&w, &h), ZYM_OK);
  EXPECT_EQ(w, 2000u);
  EXPECT_EQ(h, 1000u);
  m_pWindow->SetSize(65536 + 5, 65535);
  m_pWindow->GetSize(&w, &h);
  EXPECT_EQ(w, 5u);
  EXPECT_EQ(h, 65535u);
  uint32_t pw = 0, ph = 0;
  XOglContext::c_pWindow->GetSize(&pw, &ph);
  EXPECT_EQ(pw, 320u);
  EXPECT_EQ(ph, 200u);
  EXPECT_EQ(m_pWindow->CopyFrom(), ZYM_E_NOTIMPL);
  EXPECT_EQ(m_pWindow->CopyToImage(0, 0, 1, 1, nullptr, 0, 0), ZYM_E_NOTIMPL);
}

// Windowed mode is honoured: the window takes the size asked for, and the
// next pump brings the viewport and the application's size along.
TEST_F(XOglWindowTest, WindowedInitializeSizesTheWindowAndTheViewportFollows) {
  InitWindow(false, 400, 300);
  uint32_t w = 0, h = 0;
  XOglContext::c_pWindow->GetSize(&w, &h);
  EXPECT_EQ(w, 400u);
  EXPECT_EQ(h, 300u);
  EXPECT_FALSE(XOglContext::c_pWindow->IsFullScreen());
  EXPECT_TRUE(PlatformDisplay::IsCursorShown());
  ASSERT_EQ(m_pWindow->ShowBuffer(), ZYM_OK);
  EXPECT_EQ(gWidth, 400);
  EXPECT_EQ(gHeight, 300);
}

TEST_F(XOglWindowTest, FullScreenInitializeHidesTheCursorAndLeavesTheWindowSize) {
  InitWindow(true, 400, 300);
  EXPECT_FALSE(PlatformDisplay::IsCursorShown());
  uint32_t w = 0, h = 0;
  XOglContext::c_pWindow->GetSize(&w, &h);
  EXPECT_EQ(w, 320u);
  EXPECT_EQ(h, 200u);
  // Back in a window the cursor shows again.
  InitWindow(false, 400, 300);
  EXPECT_TRUE(PlatformDisplay::IsCursorShown());
}

TEST_F(XOglWindowTest, ResizeSetsTheApplicationSizeAndTheViewport) {
  InitWindow(false);
  m_pWindow->ShowBuffer();
  glViewport(0, 0, 10, 10);
  ASSERT_EQ(XOglContext::c_pWindow->SetSize(800, 600), ZYM_OK);
  // Nothing changes before the pump.
  EXPECT_EQ(gWidth, 320);
  ASSERT_EQ(m_pWindow->ShowBuffer(), ZYM_OK);
  EXPECT_EQ(gWidth, 800);
  EXPECT_EQ(gHeight, 600);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  // The window object keeps the size it was given.
  unsigned int w = 0, h = 0;
  m_pWindow->GetSize(&w, &h);
  EXPECT_EQ(w, 320u);
  EXPECT_EQ(h, 200u);
  // A resize event that leaves the drawable as it is changes nothing more.
  glViewport(0, 0, 10, 10);
  m_pWindow->ShowBuffer();
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 10);
}

// The close box and the system's quit request both ask the application to
// quit; the pump goes on with the events after them.
TEST_F(XOglWindowTest, CloseBoxAndQuitRequestAskTheApplicationToQuit) {
  InitWindow(false);
  ListenForInput();
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  SDL_Event key = {};
  key.type = SDL_KEYDOWN;
  key.key.windowID = WindowId();
  key.key.keysym.scancode = SDL_SCANCODE_S;
  Push(key);
  m_pWindow->ShowBuffer();
  EXPECT_EQ(g_quitCalls, 1);
  EXPECT_EQ(g_inputEvents.size(), 1u);
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  Push(quit);
  processEvent();
  EXPECT_EQ(g_quitCalls, 2);
  // Without a quit hook a close is passed over.
  XOglWindow::c_pAppQuit = nullptr;
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  processEvent();
  EXPECT_EQ(g_quitCalls, 2);
  EXPECT_NE(XOglContext::c_pWindow, nullptr);
}

TEST_F(XOglWindowTest, MinimiseSendsFocusLostAndRestoreOnlyActsWhenWindowedForAMinimise) {
  InitWindow(false);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  processEvent();
  EXPECT_EQ(g_appMessages, std::vector<uint16_t>({259}));
  // Restored while not windowed for a minimise: nothing.
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  processEvent();
  EXPECT_EQ(g_appMessages.size(), 1u);
  EXPECT_EQ(g_restoredCalls, 0);
  // Restored after a minimise: the game's hook, focus gained, a log line,
  // and the flag cleared.
  bWindowedForMinimize = true;
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  StdoutCapture capture;
  processEvent();
  const std::string printed = capture.Take();
  EXPECT_EQ(g_restoredCalls, 1);
  EXPECT_EQ(g_appMessages, std::vector<uint16_t>({259, 260}));
  EXPECT_NE(printed.find("This should be restoring Fullscreen"), std::string::npos) << printed;
  EXPECT_FALSE(bWindowedForMinimize);
}

TEST_F(XOglWindowTest, HandlersAreInstalledOncePerWindowAndGoWithIt) {
  const uint32_t before = XInputEventTarget::GetHandlerCount();
  InitWindow(false);
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before + 2);
  InitWindow(false);
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before + 2);
  // Events reach them through the application's event target.
  XInputEvent collapsed;
  collapsed.m_uClass = kEventClassWindow;
  collapsed.m_uKind = kEventWindowCollapsed;
  EXPECT_EQ(XInputEventTarget::DispatchEvent(collapsed), 1u);
  EXPECT_EQ(g_appMessages, std::vector<uint16_t>({259}));
  // The context holds the window as its target: both go.
  {
    StdoutCapture quiet;
    m_pContext = nullptr;
  }
  m_pWindow = nullptr;
  EXPECT_EQ(XInputEventTarget::GetHandlerCount(), before);
  EXPECT_EQ(XInputEventTarget::DispatchEvent(collapsed), 0u);
  EXPECT_EQ(g_appMessages.size(), 1u);
}

TEST_F(XOglWindowTest, KeyboardAndMouseEventsReachTheEventTarget) {
  InitWindow(false);
  ListenForInput();
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.windowID = WindowId();
  e.key.keysym.scancode = SDL_SCANCODE_S;
  Push(e);
  e.type = SDL_KEYUP;
  Push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.windowID = WindowId();
  e.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
  e.key.keysym.mod = KMOD_LSHIFT;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = WindowId();
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 20;
  Push(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = WindowId();
  e.wheel.y = 2;
  Push(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = WindowId();
  e.wheel.x = 3;
  Push(e);
  m_pWindow->ShowBuffer();

  ASSERT_EQ(g_inputEvents.size(), 5u);
  // Mac virtual key code of S is 1; shift is bit 9 of the Carbon modifiers.
  EXPECT_EQ(g_inputEvents[0].m_uClass, (uint32_t)kEventClassKeyboard);
  EXPECT_EQ(g_inputEvents[0].m_uKind, (uint32_t)kEventRawKeyDown);
  EXPECT_EQ(g_inputEvents[0].m_uKeyCode, 1u);
  EXPECT_EQ(g_inputEvents[1].m_uKind, (uint32_t)kEventRawKeyUp);
  EXPECT_EQ(g_inputEvents[1].m_uKeyCode, 1u);
  EXPECT_EQ(g_inputEvents[2].m_uKind, (uint32_t)kEventRawKeyModifiersChanged);
  EXPECT_EQ(g_inputEvents[2].m_uModifiers, 0x0200u);
  EXPECT_EQ(g_inputEvents[3].m_uClass, (uint32_t)kEventClassMouse);
  EXPECT_EQ(g_inputEvents[3].m_uKind, (uint32_t)kEventMouseDown);
  EXPECT_EQ(g_inputEvents[3].m_nMouseButton, 2u);
  EXPECT_EQ(g_inputEvents[3].m_fX, 10.0f);
  EXPECT_EQ(g_inputEvents[3].m_fY, 20.0f);
  // Only the vertical wheel is a wheel movement.
  EXPECT_EQ(g_inputEvents[4].m_uKind, (uint32_t)kEventMouseWheelMoved);
  EXPECT_EQ(g_inputEvents[4].m_nWheelDelta, 2);
}

TEST_F(XOglWindowTest, PumpWithoutAWindowDoesNothing) {
  InitWindow(false);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  StdoutCapture quiet;
  m_pContext = nullptr;
  ASSERT_EQ(XOglContext::c_pWindow, nullptr);
  processEvent();
  EXPECT_EQ(g_quitCalls, 0);
  EXPECT_EQ(m_pWindow->ShowBuffer(), ZYM_OK);
  EXPECT_EQ(g_quitCalls, 0);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Each frame shown is flushed to the driver and followed by a fence; from
// the third frame on, showing one waits for the fence of the frame two
// before it and deletes it, so the driver never holds more than two frames
// it has not drawn.
TEST_F(XOglWindowTest, ShowingAFrameWaitsForTheOneTwoBeforeIt) {
  InitWindow(false);
  ASSERT_TRUE(XOglContext::m_pContext->HasFrameFences());
  glcount::Reset();
  constexpr int kFrames = 5;
  for (int frame = 0; frame < kFrames; ++frame) {
    glClearColor(0.1f * (float)frame, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(m_pWindow->ShowBuffer(), ZYM_OK);
  }
  EXPECT_EQ(glcount::Count("glFlush"), (uint32_t)kFrames);
  const std::vector<glcount::SyncCall> log = glcount::SyncLog();
  std::vector<const void*> fences;
  for (const glcount::SyncCall& call : log) {
    if (call.m_Call == "fence") fences.push_back(call.m_pFence);
  }
  ASSERT_EQ(fences.size(), (size_t)kFrames);
  for (const void* fence : fences) EXPECT_NE(fence, nullptr);
  const std::vector<glcount::SyncCall> want = {
      {"fence", fences[0]},  {"fence", fences[1]}, {"fence", fences[2]},  {"wait", fences[0]},
      {"delete", fences[0]}, {"fence", fences[3]}, {"wait", fences[1]},   {"delete", fences[1]},
      {"fence", fences[4]},  {"wait", fences[2]},  {"delete", fences[2]},
  };
  EXPECT_EQ(log, want);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(XOglWindowDeathTest, NullSizeOrPositionPointersAreInvariantViolations) {
  ogltest::StartEngine();
  ZymPtr<XOglWindow> window(ZymCreate<XOglWindow>());
  unsigned int w = 0;
  int x = 0;
  EXPECT_DEATH(window->GetSize(&w, nullptr), "pHeight");
  EXPECT_DEATH(window->GetSize(nullptr, &w), "pWidth");
  EXPECT_DEATH(window->GetPosition(nullptr, &x), "pX");
  EXPECT_DEATH(window->GetPosition(&x, nullptr), "pY");
}

}  // namespace
