// Input from a real window system: the application opens its window on a
// virtual X server, synthetic key, button, wheel and pointer events are
// injected through the XTest extension, and the tests check the input
// messages that reach an observer of the input service; a close request from
// the window manager ends the frame loop after the pass it arrives in.
//
// The program runs under RunUnderXvfb.sh, which starts a virtual X server of
// its own; without one it reports itself skipped (exit 77) rather than inject
// input into whatever display DISPLAY names.
#include <SDL2/SDL.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "XApp/Entity.h"
#include "XApp/InputService.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MouseEventMessage.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglWindow.h"
#include "XTestDriver.h"
#include "ZymHelp/ZymHelpUnit.h"
#include "engine/XBase/LogTestSupport.h"
#include "platform/PlatformWindow.h"

// Keeps every input message it is told of, as a line of text and, for the
// mouse, whole.
ZYM_DECLARE_CLASS(InputRecorder);

class InputRecorder : public Entity {
  ZYM_CLASS_EX(InputRecorder, XEntityClass);

 public:
  struct Record {
    uint16_t type = 0;
    std::string line;
    int32_t event = -1;  // mouse messages only
    float x = 0, y = 0, wheel = 0;
  };
  std::vector<Record> m_records;
  ObserverHandle m_handle;

  ZRESULT HandleMessage(const Message* p) override {
    char b[96];
    Record r;
    r.type = p->GetType();
    switch (p->GetType()) {
      case KeyboardMessage::kType: {
        auto* k = static_cast<const KeyboardMessage*>(p);
        std::snprintf(b, sizeof(b), "key 0x%02x %s mods 0x%x", (unsigned)k->m_nKey, k->m_bPressed ? "down" : "up",
                      (unsigned)k->m_nModifiers);
        break;
      }
      case MouseEventMessage::kType: {
        auto* m = static_cast<const MouseEventMessage*>(p);
        r.event = m->m_nEvent;
        r.x = m->m_fX;
        r.y = m->m_fY;
        r.wheel = m->m_fWheel;
        switch (m->m_nEvent) {
          case MouseEventMessage::kEventMove:
            std::snprintf(b, sizeof(b), "move %d,%d button %d", m->m_nDeltaX, m->m_nDeltaY, m->m_nButton);
            break;
          case MouseEventMessage::kEventButtonPress:
          case MouseEventMessage::kEventButtonRelease:
            std::snprintf(b, sizeof(b), "%s %d d %d,%d wheel %g",
                          m->m_nEvent == MouseEventMessage::kEventButtonPress ? "press" : "release", m->m_nButton,
                          m->m_nDeltaX, m->m_nDeltaY, (double)m->m_fWheel);
            break;
          default:
            std::snprintf(b, sizeof(b), "event %d button %d d %d,%d wheel %g", m->m_nEvent, m->m_nButton, m->m_nDeltaX,
                          m->m_nDeltaY, (double)m->m_fWheel);
            break;
        }
        break;
      }
      default:
        return Entity::HandleMessage(p);
    }
    r.line = b;
    m_records.push_back(r);
    return ZYM_OK;
  }
};

ZYM_DEFINE_CLASS_FULL(InputRecorder, XEntityClass, Entity, ZymHelp, kCategory_Entity, 0, nullptr, 0x5E0B7C21, 0x94D3,
                      0x4F6A, 0xA1C8, 0x7D20E35B96F4);
ZYM_INTERFACE_MAP(InputRecorder, ZYM_INTERFACE(IXSerializable));

namespace {

typedef std::vector<std::string> Lines;

// The connection the tests inject through; opened by main.
XTestDriver g_driver;

// Passes to wait at most for the close request to come through (each
// sleeps until the server sends something, XTestDriver::kLookMs at most),
// and passes run after input came, in which anything more that arrives is
// caught.
constexpr int kMaxPasses = 3000;
constexpr int kSettlePasses = 4;
// Milliseconds after taking the focus in which SDL ignores a click, with a
// margin.
constexpr uint32_t kFocusClickMs = 20;

// Which messages a wait is about.
enum class Kind { Keys, Moves, MouseButtonsAndWheel };

bool IsKind(const InputRecorder::Record& r, Kind kind) {
  switch (kind) {
    case Kind::Keys:
      return r.type == KeyboardMessage::kType;
    case Kind::Moves:
      return r.type == MouseEventMessage::kType && r.event == MouseEventMessage::kEventMove;
    case Kind::MouseButtonsAndWheel:
      return r.type == MouseEventMessage::kType && r.event != MouseEventMessage::kEventMove;
  }
  return false;
}

// The close requests the window passes to the application, with the pass of
// the frame loop each arrived in.
ZymHelp::ZymTaskAppBase* g_pClosingApp = nullptr;
std::vector<size_t> g_closePasses;
XOglWindow::AppHook g_pAppQuit = nullptr;

void RecordingAppQuit() {
  if (g_pClosingApp != nullptr)
    g_closePasses.push_back(static_cast<apptest::RecordingApp*>(g_pClosingApp)->m_Times.size());
  if (g_pAppQuit != nullptr) g_pAppQuit();
}

class InputUnderX : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::StartEngine();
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

    m_pService = m_App.GetInputService();
    ASSERT_NE(m_pService, nullptr);
    m_pLog = ZymCreate<InputRecorder>();
    m_pService->AddObserver(m_pLog, &m_pLog->m_handle, 0, nullptr);
    Settle();
    m_pLog->m_records.clear();
  }

  void TearDown() override {
    if (m_pLog != nullptr) m_pLog->m_handle.Detach();
    StdoutCapture quiet;
    if (m_bStarted) m_App.Cleanup();
    m_pLog = nullptr;
  }

  // One pass of the frame loop: the logic half delivers what the last
  // buffer swap pumped; the graphics half swaps and pumps again.
  void Frame() {
    StdoutCapture quiet;
    m_App.RenderFrame(16);
  }

  size_t Count(Kind kind, size_t from) const {
    return (size_t)std::count_if(m_pLog->m_records.begin() + (ptrdiff_t)from, m_pLog->m_records.end(),
                                 [kind](const InputRecorder::Record& r) { return IsKind(r, kind); });
  }

  void Settle() {
    for (int i = 0; i < kSettlePasses; ++i) {
      Frame();
      SDL_Delay(1);
    }
  }

  // Sends what was injected, runs passes until `want` messages of the kind
  // came (or the wait runs out) and a few more, and returns the records of
  // that kind that came.
  std::vector<InputRecorder::Record> AwaitRecords(size_t want, Kind kind) {
    g_driver.Sync();
    const size_t from = m_pLog->m_records.size();
    XTestDriver::RunUntil(
        m_pSdlWindow, [this] { Frame(); }, [&] { return Count(kind, from) >= want; });
    Settle();
    std::vector<InputRecorder::Record> records;
    for (size_t i = from; i < m_pLog->m_records.size(); ++i) {
      if (IsKind(m_pLog->m_records[i], kind)) records.push_back(m_pLog->m_records[i]);
    }
    return records;
  }

  Lines Await(size_t want, Kind kind) {
    Lines lines;
    for (const InputRecorder::Record& r : AwaitRecords(want, kind)) lines.push_back(r.line);
    return lines;
  }

  void Key(unsigned long keysym, bool bDown) { ASSERT_TRUE(g_driver.Key(keysym, bDown)) << "keysym " << keysym; }

  apptest::RecordingApp m_App;
  bool m_bStarted = false;
  SDL_Window* m_pSdlWindow = nullptr;
  unsigned long m_window = 0;
  InputService* m_pService = nullptr;
  ZymPtr<InputRecorder> m_pLog;
};

std::string KeyLine(unsigned code, bool bDown, unsigned modifiers) {
  char b[48];
  std::snprintf(b, sizeof(b), "key 0x%02x %s mods 0x%x", code, bDown ? "down" : "up", modifiers);
  return b;
}

TEST_F(InputUnderX, KeysArriveAsMacVirtualKeyCodes) {
  // The codes are those of the Mac's virtual key table (the position of the
  // key on the US ANSI keyboard).
  struct Case {
    unsigned long keysym;
    unsigned code;
    const char* name;
  } cases[] = {
      {XK_a, 0x00, "A"},
      {XK_s, 0x01, "S"},
      {XK_z, 0x06, "Z"},
      {XK_q, 0x0C, "Q"},
      {XK_1, 0x12, "1"},
      {XK_0, 0x1D, "0"},
      {XK_minus, 0x1B, "-"},
      {XK_slash, 0x2C, "/"},
      {XK_Return, 0x24, "Return"},
      {XK_Tab, 0x30, "Tab"},
      {XK_space, 0x31, "Space"},
      {XK_BackSpace, 0x33, "Backspace (Delete)"},
      {XK_Escape, 0x35, "Escape"},
      {XK_F1, 0x7A, "F1"},
      {XK_F5, 0x60, "F5"},
      {XK_F12, 0x6F, "F12"},
      {XK_Home, 0x73, "Home"},
      {XK_Prior, 0x74, "Page Up"},
      {XK_Delete, 0x75, "Delete (Forward Delete)"},
      {XK_End, 0x77, "End"},
      {XK_Next, 0x79, "Page Down"},
      {XK_Left, 0x7B, "Left"},
      {XK_Right, 0x7C, "Right"},
      {XK_Down, 0x7D, "Down"},
      {XK_Up, 0x7E, "Up"},
      {XK_KP_Enter, 0x4C, "Keypad Enter"},
  };
  for (const Case& c : cases) {
    Key(c.keysym, true);
    Key(c.keysym, false);
    EXPECT_EQ(Await(2, Kind::Keys), Lines({KeyLine(c.code, true, 0), KeyLine(c.code, false, 0)})) << c.name;
  }
}

TEST_F(InputUnderX, ModifierKeysArriveAsTheirCodesAndSetTheModifierWord) {
  // Either key of a kind reports the one code and bit of its kind (Carbon's
  // cmdKey 0x100, shiftKey 0x200, optionKey 0x800, controlKey 0x1000).
  struct Case {
    unsigned long keysym;
    unsigned code;
    unsigned bit;
    const char* name;
  } cases[] = {
      {XK_Shift_L, 60, 0x200, "left Shift"},      {XK_Shift_R, 60, 0x200, "right Shift"},
      {XK_Control_L, 62, 0x1000, "left Control"}, {XK_Control_R, 62, 0x1000, "right Control"},
      {XK_Alt_L, 61, 0x800, "left Alt (Option)"}, {XK_Super_L, 55, 0x100, "left Super (Command)"},
  };
  for (const Case& c : cases) {
    Key(c.keysym, true);
    EXPECT_EQ(Await(1, Kind::Keys), Lines({KeyLine(c.code, true, c.bit)})) << c.name;
    // A key typed while the modifier is held carries its bit.
    Key(XK_a, true);
    Key(XK_a, false);
    EXPECT_EQ(Await(2, Kind::Keys), Lines({KeyLine(0x00, true, c.bit), KeyLine(0x00, false, c.bit)})) << c.name;
    Key(c.keysym, false);
    EXPECT_EQ(Await(1, Kind::Keys), Lines({KeyLine(c.code, false, 0)})) << c.name;
  }
}

TEST_F(InputUnderX, AModifierAddedToAnotherReportsTheWholeSetAndReleasesOnlyAtTheEnd) {
  // Shift, then Control: the new set is reported pressed, Control first.
  Key(XK_Shift_L, true);
  EXPECT_EQ(Await(1, Kind::Keys), Lines({KeyLine(60, true, 0x200)}));
  Key(XK_Control_L, true);
  EXPECT_EQ(Await(2, Kind::Keys), Lines({KeyLine(62, true, 0x1200), KeyLine(60, true, 0x1200)}));
  Key(XK_Left, true);
  Key(XK_Left, false);
  EXPECT_EQ(Await(2, Kind::Keys), Lines({KeyLine(0x7B, true, 0x1200), KeyLine(0x7B, false, 0x1200)}));
  // Letting Control go leaves Shift, reported pressed again; Control's
  // release is never reported.
  Key(XK_Control_L, false);
  EXPECT_EQ(Await(1, Kind::Keys), Lines({KeyLine(60, true, 0x200)}));
  Key(XK_Shift_L, false);
  EXPECT_EQ(Await(1, Kind::Keys), Lines({KeyLine(60, false, 0)}));
}

TEST_F(InputUnderX, MouseButtonsArriveWithTheMappedButtonNumbers) {
  // X buttons 1 left, 2 middle, 3 right; the messages number the right
  // button 2 and the middle one 1.
  struct Case {
    unsigned xButton;
    int button;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}};
  for (const Case& c : cases) {
    g_driver.Button(c.xButton, true);
    g_driver.Button(c.xButton, false);
    std::vector<InputRecorder::Record> records = AwaitRecords(2, Kind::MouseButtonsAndWheel);
    Lines lines;
    for (const InputRecorder::Record& r : records) lines.push_back(r.line);
    const std::string b = std::to_string(c.button);
    EXPECT_EQ(lines, Lines({"press " + b + " d 0,0 wheel 0", "release " + b + " d 0,0 wheel 0"}))
        << "X button " << c.xButton;
    // Each carries the service's pointer position.
    for (const InputRecorder::Record& r : records) {
      EXPECT_EQ(r.x, m_pService->GetMouseX());
      EXPECT_EQ(r.y, m_pService->GetMouseY());
    }
  }
}

TEST_F(InputUnderX, WheelTurnsArriveWithTheirSignAndAreFollowedByZero) {
  // Wheel up (X button 4) is away from the user, positive; each turn is
  // followed one update later by a wheel amount of 0. The wheel buttons are
  // no button presses.
  struct Case {
    unsigned xButton;
    float amount;
    const char* line;
  } cases[] = {{4, 1 * 0.01f, "event 4 button 8 d 0,0 wheel 0.01"},
               {5, -1 * 0.01f, "event 4 button 8 d 0,0 wheel -0.01"}};
  for (const Case& c : cases) {
    g_driver.Button(c.xButton, true);
    g_driver.Button(c.xButton, false);
    std::vector<InputRecorder::Record> records = AwaitRecords(2, Kind::MouseButtonsAndWheel);
    Lines lines;
    for (const InputRecorder::Record& r : records) lines.push_back(r.line);
    EXPECT_EQ(lines, Lines({c.line, "event 4 button 8 d 0,0 wheel 0"})) << "X button " << c.xButton;
    if (records.size() == 2) {
      EXPECT_EQ(records[0].wheel, c.amount);
      EXPECT_EQ(records[1].wheel, 0.0f);
    }
  }
  // Sideways scrolling (X buttons 6 and 7) is not the wheel: only the turn
  // injected after it arrives.
  for (unsigned b : {6u, 7u, 4u}) {
    g_driver.Button(b, true);
    g_driver.Button(b, false);
  }
  EXPECT_EQ(Await(2, Kind::MouseButtonsAndWheel),
            Lines({"event 4 button 8 d 0,0 wheel 0.01", "event 4 button 8 d 0,0 wheel 0"}));
}

TEST_F(InputUnderX, PointerMotionArrivesAsRelativeDeltasAndMovesTheNormalisedPosition) {
  auto clamp = [](float v) { return std::clamp(v, -1.0f, 1.0f); };
  const float xScale = 0.003125f, yScale = 1.0f / 240.0f;
  // 7 right and 4 up: a horizontal move of 7 and a vertical one of -4 (down
  // is positive); the normalised position goes right and up.
  float x0 = m_pService->GetMouseX(), y0 = m_pService->GetMouseY();
  g_driver.MoveBy(7, -4);
  std::vector<InputRecorder::Record> moves = AwaitRecords(2, Kind::Moves);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].line, "move 7,0 button 8");
  EXPECT_EQ(moves[1].line, "move 0,-4 button 8");
  const float x1 = clamp(x0 + 7.0f * xScale), y1 = clamp(y0 - (-4.0f) * yScale);
  EXPECT_EQ(moves[0].x, x1);
  EXPECT_EQ(moves[0].y, y0);
  EXPECT_EQ(moves[1].x, x1);
  EXPECT_EQ(moves[1].y, y1);
  EXPECT_EQ(m_pService->GetMouseX(), x1);
  EXPECT_EQ(m_pService->GetMouseY(), y1);

  // Dragged with the left button held: the same moves between the press and
  // the release.
  g_driver.Button(1, true);
  EXPECT_EQ(Await(1, Kind::MouseButtonsAndWheel), Lines({"press 0 d 0,0 wheel 0"}));
  g_driver.MoveBy(-3, 5);
  moves = AwaitRecords(2, Kind::Moves);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].line, "move -3,0 button 8");
  EXPECT_EQ(moves[1].line, "move 0,5 button 8");
  const float x2 = clamp(x1 + -3.0f * xScale), y2 = clamp(y1 - 5.0f * yScale);
  EXPECT_EQ(moves[1].x, x2);
  EXPECT_EQ(moves[1].y, y2);
  g_driver.Button(1, false);
  std::vector<InputRecorder::Record> release = AwaitRecords(1, Kind::MouseButtonsAndWheel);
  ASSERT_EQ(release.size(), 1u);
  EXPECT_EQ(release[0].line, "release 0 d 0,0 wheel 0");
  EXPECT_EQ(release[0].x, x2);
  EXPECT_EQ(release[0].y, y2);
}

TEST_F(InputUnderX, TheWindowManagersCloseRequestEndsTheLoopAfterThePassItArrivesIn) {
  g_pClosingApp = &m_App;
  g_closePasses.clear();
  g_pAppQuit = XOglWindow::c_pAppQuit;
  XOglWindow::c_pAppQuit = &RecordingAppQuit;
  const size_t updatesBefore = apptest::Grm().m_Updates.size();
  const uint32_t framesBefore = m_App.GetFrameCount();
  // Passes are counted from the start of the loop.
  m_App.m_Times.clear();
  // The request is sent in the second pass; the passes after it wait a
  // little for it to come through, and a bound ends the loop if it never
  // does.
  m_App.m_nQuitAfter = kMaxPasses;
  m_App.m_Before = [this](uint32_t pass) {
    if (pass == 2) {
      g_driver.RequestClose(m_window);
      g_driver.Sync();
    } else if (pass > 2) {
      XTestDriver::WaitForInput(m_pSdlWindow, XTestDriver::kLookMs);
    }
  };
  {
    StdoutCapture quiet;
    m_App.Run();
  }
  XOglWindow::c_pAppQuit = g_pAppQuit;
  g_pClosingApp = nullptr;
  m_App.m_Before = nullptr;

  ASSERT_FALSE(g_closePasses.empty()) << "the close request never reached the application";
  const size_t closePass = g_closePasses.front();
  EXPECT_GE(closePass, 2u);
  EXPECT_LT(closePass, (size_t)kMaxPasses);
  EXPECT_FALSE(m_App.IsRunning());
  // No pass began after the one the request arrived in, and that pass was
  // drawn in full.
  EXPECT_EQ(m_App.m_Times.size(), closePass);
  EXPECT_EQ(m_App.GetFrameCount(), framesBefore + closePass);
  EXPECT_EQ(apptest::Grm().m_Updates.size(), updatesBefore + closePass);
}

// The window opens whole on the screen: at (100, 100) from the screen's top
// left when it fits there, moved up and left as far as it must otherwise,
// so that a window the size of the screen covers it exactly (no strip of
// the desktop above and left of it, nothing of the game off the bottom and
// right edges).
TEST(WindowUnderX, TheWindowOpensWholeOnTheScreen) {
  apptest::StartEngine();
  unsigned screenWidth = 0, screenHeight = 0;
  {
    apptest::RecordingApp probe;
    ASSERT_EQ(apptest::StartApp(probe), ZYM_OK);
    ASSERT_NE(g_WindowRef, nullptr);
    int x = 0, y = 0;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(
        g_driver.WindowArea(XTestDriver::WindowOf(g_WindowRef->GetHandle()), x, y, w, h, screenWidth, screenHeight));
    StdoutCapture quiet;
    probe.Cleanup();
  }
  ASSERT_GT(screenWidth, 200u);
  ASSERT_GT(screenHeight, 200u);
  struct Case {
    unsigned width, height;
    int x, y;
  } cases[] = {
      {160, 120, 100, 100},
      {screenWidth - 40, screenHeight - 80, 40, 80},
      {screenWidth, screenHeight, 0, 0},
  };
  for (const Case& c : cases) {
    char options[64];
    std::snprintf(options, sizeof(options), "/W:%u /H:%u", c.width, c.height);
    apptest::StartEngine();
    apptest::RecordingApp app;
    ASSERT_EQ(apptest::StartApp(app, options), ZYM_OK) << options;
    ASSERT_NE(g_WindowRef, nullptr);
    int x = -1, y = -1;
    unsigned w = 0, h = 0, sw = 0, sh = 0;
    EXPECT_TRUE(g_driver.WindowArea(XTestDriver::WindowOf(g_WindowRef->GetHandle()), x, y, w, h, sw, sh));
    EXPECT_EQ(x, c.x) << options;
    EXPECT_EQ(y, c.y) << options;
    EXPECT_EQ(w, c.width) << options;
    EXPECT_EQ(h, c.height) << options;
    EXPECT_LE(x + (int)w, (int)sw) << options;
    EXPECT_LE(y + (int)h, (int)sh) << options;
    StdoutCapture quiet;
    app.Cleanup();
  }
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
