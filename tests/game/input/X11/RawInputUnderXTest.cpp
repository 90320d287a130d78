// The game's controls from a real window system: the application opens its
// window on a virtual X server, synthetic keys and pointer buttons are
// injected through the XTest extension, and the tests follow them through the
// input service to the game's raw input translator, its pad status, the
// player manager's physical player and a consumer's game pad. The quit
// shortcuts are seen through the game flow's request hook.
//
// The program runs under the engine's RunUnderXvfb.sh, which starts a virtual
// X server of its own; without one it reports itself skipped (exit 77) rather
// than inject input into whatever display DISPLAY names.
#include <SDL2/SDL.h>
#include <X11/keysym.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "XApp/InputService.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XBase/ZymClassManager.h"
#include "XNet/XNetUnit.h"
#include "XSOGLES/XOglContext.h"
#include "XTestDriver.h"
#include "base/PlobsVAZUnit.h"
#include "engine/XBase/LogTestSupport.h"
#include "flow/api/GameFlowFallback.h"
#include "frontend/api/FrontEndFallback.h"
#include "frontend/api/WindowsFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/GamePad.h"
#include "input/PlayerMan.h"
#include "input/RawInputTranslator.h"
#include "input/VPadStatus.h"
#include "platform/PlatformWindow.h"
#include "profile/ControlMappingItem.h"
#include "shell/PlobsVAZStartup.h"

namespace {

// The connection the tests inject through; opened by main.
XTestDriver g_driver;

// Passes run after input came, in which anything more that arrives is
// caught.
constexpr int kSettlePasses = 4;
// Milliseconds after taking the focus in which SDL ignores a click, with a
// margin.
constexpr uint32_t kFocusClickMs = 20;

// What the services outside the input area answer and saw.
struct World {
  bool bFrontend = false;
  std::vector<uint32_t> requests;
  int wheelUp = 0;
};
World g_World;

class XFrontEnd : public FrontEndFallback, public WindowsFallback {
 public:
  bool HasFrontendMan() override { return g_World.bFrontend; }
  bool HasActiveScreen() override { return g_World.bFrontend; }
  void SetWheelUp() override { ++g_World.wheelUp; }
};

class XFlow : public GameFlowFallback {
 public:
  void ChangeStateRequest(uint32_t request) override { g_World.requests.push_back(request); }
};

class RawInputUnderX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The game's classes join the engine's before the engine starts.
    static bool s_started = false;
    if (s_started) return;
    s_started = true;
    XNetStartup();
    PlobsVAZStartup();
    apptest::StartEngine();
    ZymClassManager::InitAllClasses();
  }

  void SetUp() override {
    g_World = World();
    RawInputTranslator::c_bControlDown = false;
    ControlMappingItem::InitializeControlMap();

    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    ASSERT_EQ(apptest::StartApp(m_App), ZYM_OK);
    m_bStarted = true;
    apptest::SetClockReadings({0});
    m_App.SetClock(&apptest::FakeClock);
    ASSERT_NE(g_WindowRef, nullptr);
    m_pSdlWindow = g_WindowRef->GetHandle();
    m_window = XTestDriver::WindowOf(m_pSdlWindow);
    ASSERT_NE(m_window, 0u) << "the window is not an X window";
    std::string why;
    ASSERT_TRUE(g_driver.BringUp(
        m_pSdlWindow, m_window, [this] { Frame(); }, kFocusClickMs, &why))
        << why;

    // The translator observes the application's input service once its
    // service is initialised; the player manager makes its players.
    ASSERT_NE(m_App.GetInputService(), nullptr);
    ASSERT_EQ(InputService::c_pTheInstance, m_App.GetInputService());
    m_pMan = ZymCreate<PlayerMan>();
    m_pMan->Initialize();
    m_pTranslator = ZymCreate<RawInputTranslator>();
    TaskBirthMessage birth(7);
    ASSERT_EQ(m_pTranslator->HandleMessage(&birth), ZYM_OK);
    ASSERT_TRUE(m_pTranslator->IsObserving());
    Settle();
  }

  void TearDown() override {
    if (m_pTranslator) {
      TaskDeathMessage death;
      m_pTranslator->HandleMessage(&death);
      m_pTranslator = nullptr;
    }
    m_pMan = nullptr;
    {
      StdoutCapture quiet;
      if (m_bStarted) m_App.Cleanup();
    }
    ControlMappingItem::InitializeControlMap();
  }

  // One pass of the frame loop, which delivers the window system's input
  // to the translator, then one logic step of the translator (which hands
  // its status to the player manager), of the player manager, and of the
  // consumer reading physical pad 0.
  void Frame() {
    {
      StdoutCapture quiet;
      m_App.RenderFrame(16);
    }
    if (m_pTranslator) {
      if (m_pTranslator->IsPadChanged()) m_bKeyWentDown = true;
      m_pTranslator->LogicUpdate(16);
      m_pMan->LogicUpdate(16);
      m_Pad.GetPhysicalInput(0, 0, nullptr);
    }
  }

  void Settle() {
    for (int i = 0; i < kSettlePasses; ++i) {
      Frame();
      SDL_Delay(1);
    }
  }

  // Sends what was injected and runs passes until the condition holds (or
  // the wait runs out), then a few more; whether it held.
  bool Await(const std::function<bool()>& condition) {
    g_driver.Sync();
    const bool bHeld = XTestDriver::RunUntil(
        m_pSdlWindow, [this] { Frame(); }, condition);
    Settle();
    return bHeld;
  }

  // Runs passes until the translator saw a key or button go down.
  void AwaitKeyDown() {
    m_bKeyWentDown = false;
    EXPECT_TRUE(Await([&] { return m_bKeyWentDown; })) << "no key went down";
  }

  void Key(unsigned long keysym, bool bDown) { ASSERT_TRUE(g_driver.Key(keysym, bDown)) << "keysym " << keysym; }

  const VPadStatus& Status() { return *m_pTranslator->GetPad(0); }

  // A press gives exactly the bits (pad status, the physical player's
  // current status and the game pad's held and pressed words); its release
  // clears them and reports them released.
  void ExpectPressAndRelease(const std::function<void(bool)>& inject, uint32_t bits, uint32_t extraBits,
                             const char* name) {
    SCOPED_TRACE(name);
    inject(true);
    EXPECT_TRUE(Await([&] { return m_Pad.m_uHeld == bits && m_Pad.m_uHeld2 == extraBits; }))
        << std::hex << "held 0x" << m_Pad.m_uHeld << " extra 0x" << m_Pad.m_uHeld2;
    EXPECT_EQ(Status().m_uButtons, bits);
    EXPECT_EQ(Status().m_uExtraButtons, extraBits);
    EXPECT_EQ(m_pMan->GetPhysicalPlayerFromID(0)->m_Current.m_uButtons, bits);
    EXPECT_EQ(m_Pad.m_uLatched, bits);
    EXPECT_EQ(m_Pad.m_uLatched2, extraBits);
    inject(false);
    EXPECT_TRUE(Await([&] { return m_Pad.m_uHeld == 0 && m_Pad.m_uHeld2 == 0; }))
        << std::hex << "held 0x" << m_Pad.m_uHeld << " extra 0x" << m_Pad.m_uHeld2;
    EXPECT_EQ(Status().m_uButtons, 0u);
    EXPECT_EQ(Status().m_uExtraButtons, 0u);
    EXPECT_EQ(m_Pad.m_uLatched, 0u);
  }

  // Holds the modifier, types Q and lets both go; the requests asked for.
  // A key carries the modifier word of the last modifier change before the
  // keyboard's update, so the modifier goes down, Q is typed and the
  // modifier comes up in updates of their own.
  std::vector<uint32_t> TypeQWith(unsigned long modifier) {
    g_World.requests.clear();
    if (modifier) {
      Key(modifier, true);
      AwaitKeyDown();
    }
    Key(XK_q, true);
    Key(XK_q, false);
    AwaitKeyDown();
    if (modifier) Key(modifier, false);
    // End (Talk) after it: once Talk is held, everything before it came.
    Key(XK_End, true);
    EXPECT_TRUE(Await([&] { return (Status().m_uButtons & VPadStatus::kTalk) != 0; }));
    Key(XK_End, false);
    EXPECT_TRUE(Await([&] { return Status().m_uButtons == 0; }));
    return g_World.requests;
  }

  XFrontEnd m_FrontEnd;
  XFlow m_Flow;
  ScopedGameInterface<IFrontEnd> m_UseFrontEnd{g_FrontEnd, &m_FrontEnd};
  ScopedGameInterface<IWindows> m_UseWindows{g_Windows, &m_FrontEnd};
  ScopedGameInterface<IGameFlow> m_UseFlow{g_Flow, &m_Flow};
  apptest::RecordingApp m_App;
  bool m_bStarted = false;
  SDL_Window* m_pSdlWindow = nullptr;
  unsigned long m_window = 0;
  ZymPtr<PlayerMan> m_pMan;
  ZymPtr<RawInputTranslator> m_pTranslator;
  GamePad m_Pad;
  bool m_bKeyWentDown = false;
};

struct KeyCase {
  unsigned long keysym;
  uint32_t bits;
  uint32_t extraBits;
  const char* name;
};

TEST_F(RawInputUnderX, FrontendKeysGiveTheirButtons) {
  // On a front-end screen Return is Cross (the fixed key and the front-end
  // binding of ShootActivate) and Escape is Circle (the fixed key) with
  // Select (the binding of Pause).
  g_World.bFrontend = true;
  const KeyCase cases[] = {
      {XK_Return, VPadStatus::kCross, 0, "Return"},
      {XK_Escape, VPadStatus::kCircle | VPadStatus::kSelect, 0, "Escape"},
      {XK_space, VPadStatus::kSquare, 0, "Space (UtilPanal)"},
      {XK_Left, VPadStatus::kLeft, 0, "Left"},
  };
  for (const KeyCase& c : cases)
    ExpectPressAndRelease([&](bool bDown) { Key(c.keysym, bDown); }, c.bits, c.extraBits, c.name);
}

TEST_F(RawInputUnderX, GameKeysGiveTheirBoundButtonsAndTheFixedKeysTheirBits) {
  const KeyCase cases[] = {
      {XK_space, VPadStatus::kCross, 0, "Space (ShootActivate)"},
      {XK_Return, VPadStatus::kCircle, 0, "Return (ClubPanal)"},
      {XK_BackSpace, VPadStatus::kSquare, 0, "Backspace (UtilPanal)"},
      {XK_r, VPadStatus::kTriangle, 0, "R (RequestReplay)"},
      {XK_Escape, VPadStatus::kSelect, 0, "Escape (Pause)"},
      {XK_Up, VPadStatus::kUp, 0, "Up"},
      {XK_Right, VPadStatus::kRight, 0, "Right"},
      {XK_Down, VPadStatus::kDown, 0, "Down"},
      {XK_equal, VPadStatus::kL, 0, "+ (ZoomIn)"},
      {XK_minus, VPadStatus::kR, 0, "- (ZoomOut)"},
      {XK_End, VPadStatus::kTalk, 0, "End (Talk)"},
      {XK_F11, 0, VPadStatus::kExtraF11, "F11"},
      {XK_F12, 0, VPadStatus::kExtraF12, "F12"},
  };
  for (const KeyCase& c : cases)
    ExpectPressAndRelease([&](bool bDown) { Key(c.keysym, bDown); }, c.bits, c.extraBits, c.name);
}

TEST_F(RawInputUnderX, KeypadLookKeysDriveTheLookAxes) {
  const struct {
    unsigned long keysym;
    int axis;
    int value;
  } cases[] = {{XK_KP_4, 0, -127}, {XK_KP_6, 0, 127}, {XK_KP_8, 1, -127}, {XK_KP_2, 1, 127}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keysym);
    Key(c.keysym, true);
    EXPECT_TRUE(Await([&] { return m_Pad.m_Axes[c.axis] == c.value; })) << (int)m_Pad.m_Axes[c.axis];
    EXPECT_EQ(m_Pad.m_Axes[1 - c.axis], 0);
    EXPECT_EQ(m_Pad.m_uHeld, 0u);
    Key(c.keysym, false);
    EXPECT_TRUE(Await([&] { return m_Pad.m_Axes[c.axis] == 0; }));
  }
}

TEST_F(RawInputUnderX, MouseButtonsGiveTheirBitsAndTheWheelZoomsInTheFrontend) {
  // X buttons 1 left, 2 middle, 3 right.
  const struct {
    unsigned xButton;
    uint32_t bits;
    const char* name;
  } cases[] = {{1, VPadStatus::kLMB, "left"}, {2, VPadStatus::kMMB, "middle"}, {3, VPadStatus::kRMB, "right"}};
  for (const auto& c : cases)
    ExpectPressAndRelease([&](bool bDown) { g_driver.Button(c.xButton, bDown); }, c.bits, 0, c.name);

  // A wheel turn away from the user on a front-end screen raises the
  // manager's wheel-up flag and holds L until the wheel rests again.
  g_World.bFrontend = true;
  g_driver.Button(4, true);
  g_driver.Button(4, false);
  bool bSeenL = false;
  EXPECT_TRUE(Await([&] {
    bSeenL = bSeenL || (m_Pad.m_uHeld & VPadStatus::kL) != 0;
    return bSeenL;
  })) << "the pad never held L";
  EXPECT_GT(g_World.wheelUp, 0);
  EXPECT_TRUE(Await([&] { return Status().m_uButtons == 0; })) << "the wheel's rest never cleared L";
  EXPECT_EQ(m_Pad.m_uHeld, 0u);
}

TEST_F(RawInputUnderX, SuperQAndControlQAskToQuit) {
  // Command is the Super key; Control-Q quits as well; Q alone or with
  // Shift or Alt does not. Each asks on the key's press and its release.
  const struct {
    unsigned long modifier;
    std::vector<uint32_t> requests;
    const char* name;
  } cases[] = {
      {XK_Super_L, {10, 10}, "Super-Q"},
      {XK_Control_L, {10, 10}, "Control-Q"},
      {XK_Control_R, {10, 10}, "right Control-Q"},
      {0, {}, "Q"},
      {XK_Shift_L, {}, "Shift-Q"},
      {XK_Alt_L, {}, "Alt-Q"},
  };
  for (const auto& c : cases) EXPECT_EQ(TypeQWith(c.modifier), c.requests) << c.name;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Synthetic input goes to the whole display: only into a virtual server
  // started for the test.
  if (std::getenv("ZYM_XVFB") == nullptr) {
    std::printf("Not under the test's own virtual X server (run it with RunUnderXvfb.sh): skipped.\n");
    return 77;
  }
  std::string why;
  if (!g_driver.Open(&why)) {
    std::printf("%s: skipped.\n", why.c_str());
    return 77;
  }
  // No repeats of a key held while a pass is slow.
  g_driver.SetAutoRepeat(false);
  int result = RUN_ALL_TESTS();
  g_driver.Close();
  return result;
}
