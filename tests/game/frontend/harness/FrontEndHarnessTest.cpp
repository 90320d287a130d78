// The front-end harness against the real game, started once for the whole
// program: keys typed as SDL events reach the physical player's pad as the
// buttons the translator's key sets give them, the mouse moves the pad's
// pointer to the front-end point asked for and its buttons press and let
// go, the game's log is caught line by line, and a drawn frame read back
// (and its screenshot) shows a sprite where its front-end position puts it.
// Through it the front end's spine: typed keys reach a test screen's
// windows as Cross, Circle and direction events, the screen log names every
// screen the stack builds, and the pointer shows under the mouse and fades
// out after 15 s of rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "flow/FlowEngine.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/BlankUtilityScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "frontend/api/IFrontEnd.h"
#include "input/RawInputTranslator.h"

namespace {

// Pad bits (the front end's names).
enum : uint32_t {
  kUp = 1u << 3,
  kRight = 1u << 4,
  kDown = 1u << 5,
  kLeft = 1u << 6,
  kTriangle = 1u << 9,
  kCircle = 1u << 10,
  kCross = 1u << 11,
  kSquare = 1u << 12,
  kPause = 1u << 15,
  kLeftMouse = 1u << 16,
  kRightMouse = 1u << 17,
};

// Each key, the Mac key code the platform layer gives it, and the buttons
// it holds with a front-end screen up (the front end's Return and Escape and
// its key set) and without one (the game's key set).
struct KeyCase {
  FrontEndHarness::Key m_eKey;
  uint32_t m_uMacKey;
  uint32_t m_uFrontEnd;
  uint32_t m_uGame;
};
constexpr KeyCase kKeyCases[] = {
    {FrontEndHarness::kReturn, 36, kCross, kCircle}, {FrontEndHarness::kEscape, 53, kCircle | kPause, kPause},
    {FrontEndHarness::kLeft, 123, kLeft, kLeft},     {FrontEndHarness::kRight, 124, kRight, kRight},
    {FrontEndHarness::kUp, 126, kUp, kUp},           {FrontEndHarness::kDown, 125, kDown, kDown},
    {FrontEndHarness::kSpace, 49, kSquare, kCross},  {FrontEndHarness::kR, 15, kTriangle, kTriangle},
};

// Front-end points the pointer is moved to, near the corners of the area
// the 4:3 window shows (about -16 to 496 across) included: a point outside
// it has no window pixel to put the pointer on.
struct Point {
  float m_fX, m_fY;
};
constexpr Point kPointerPoints[] = {
    {250.0f, 160.0f}, {-10.0f, 318.0f}, {490.0f, 2.0f}, {17.0f, 290.0f}, {432.5f, 41.0f}};

// What the body saw of one key.
struct KeySeen {
  uint32_t m_uHeldDown = 0, m_uPressed = 0, m_uHeldUp = 0, m_uReleased = 0;
  bool m_bScreen = false;
};
struct PointerSeen {
  int32_t m_nPadX = 0, m_nPadY = 0;
  float m_fTranslatorX = 0.0f, m_fTranslatorY = 0.0f;
};
struct ButtonSeen {
  uint32_t m_uHeldDown = 0, m_uHeldUp = 0, m_uReleased = 0;
};
// A sprite drawn at a front-end point: where the point falls in the frame,
// the pixel there and one well beside it, and the screenshot's pixel there.
struct SpriteSeen {
  bool m_bProjected = false, m_bRead = false;
  float m_fColumn = 0.0f, m_fRow = 0.0f;
  uint8_t m_At[4] = {}, m_Beside[4] = {};
  uint32_t m_uWidth = 0, m_uHeight = 0;
};

// The pointer at one moment: its idle count, whether the manager shows
// it, and the pixel at the middle of its hand.
struct PointerPixel {
  const char* m_pWhen = "";
  uint32_t m_uIdle = 0;
  bool m_bVisible = false, m_bRead = false;
  uint8_t m_Pixel[4] = {};
};

struct Observed {
  int m_nStatus = -1;
  uint32_t m_uUpStep = 0;
  std::vector<KeySeen> m_Keys;
  std::vector<PointerSeen> m_Pointer;
  ButtonSeen m_Buttons[2];
  uint64_t m_uLinesBeforeMarker = 0;
  bool m_bMarkerCaught = false, m_bMarkerBeforeStep = false, m_bBundleLineCaught = false;
  SpriteSeen m_Sprites[2];
  bool m_bShotWritten = false;
  std::vector<uint8_t> m_Shot;
  std::string m_ShotPath;
  // The front end's spine.
  bool m_bManager = false;
  std::vector<std::string> m_ScreensBuilt;
  std::vector<int> m_BuiltDuring, m_BuiltAfter;
  std::vector<std::vector<std::string>> m_WindowEvents, m_ParentEvents;
  std::vector<PointerPixel> m_PointerPixels;
};

Observed g_Seen;

const Point kSpritePoints[2] = {{100.0f, 100.0f}, {420.0f, 250.0f}};
const XColor4ub kSpriteColour{255, 0, 255, 255};
// Front-end units between a sprite's point and the point looked at beside
// it (its half-size is 6).
constexpr float kBeside = 40.0f;

// A pixel of the sprite's picture under its magenta tint: red and blue
// alike and bright, no green.
bool Tinted(const uint8_t* p) { return p[1] == 0 && p[0] == p[2] && p[0] >= 128; }

bool HasLine(const FrontEndHarness& harness, const std::string& text) {
  for (const std::string& line : harness.GetLog().GetLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void ObserveKeys(FrontEndHarness& harness) {
  for (const KeyCase& c : kKeyCases) {
    KeySeen seen;
    seen.m_bScreen = g_FrontEnd->HasActiveScreen();
    harness.TakePressed();
    harness.TakeReleased();
    harness.KeyDown(c.m_eKey);
    harness.Step(2);
    seen.m_uHeldDown = harness.GetPad().m_uHeld;
    seen.m_uPressed = harness.TakePressed();
    harness.KeyUp(c.m_eKey);
    harness.Step(2);
    seen.m_uHeldUp = harness.GetPad().m_uHeld;
    seen.m_uReleased = harness.TakeReleased();
    g_Seen.m_Keys.push_back(seen);
  }
}

void ObservePointer(FrontEndHarness& harness) {
  for (const Point& p : kPointerPoints) {
    harness.MoveMouse(p.m_fX, p.m_fY);
    harness.Step(2);
    PointerSeen seen;
    seen.m_nPadX = harness.GetPad().m_nMouseX;
    seen.m_nPadY = harness.GetPad().m_nMouseY;
    if (const RawInputTranslator* pInput = RawInputTranslator::GetInstance()) {
      seen.m_fTranslatorX = pInput->GetMouseLocation().x;
      seen.m_fTranslatorY = pInput->GetMouseLocation().y;
    }
    g_Seen.m_Pointer.push_back(seen);
  }
  for (int b = 0; b < 2; ++b) {
    const FrontEndHarness::Button button = b ? FrontEndHarness::kRightButton : FrontEndHarness::kLeftButton;
    harness.TakeReleased();
    harness.MouseDown(button);
    harness.Step(2);
    g_Seen.m_Buttons[b].m_uHeldDown = harness.GetPad().m_uHeld;
    harness.MouseUp(button);
    harness.Step(2);
    g_Seen.m_Buttons[b].m_uHeldUp = harness.GetPad().m_uHeld;
    g_Seen.m_Buttons[b].m_uReleased = harness.TakeReleased();
  }
}

void ObserveLog(FrontEndHarness& harness) {
  g_Seen.m_bBundleLineCaught = HasLine(harness, "bundles:/SuperBundle.bdl is loaded");
  // A line the game logs now is caught by the end of the next step, and
  // not before the game has written it.
  const std::string marker = "FrontEndHarnessTest marker " + std::to_string(harness.GetSteps());
  g_Seen.m_bMarkerBeforeStep = HasLine(harness, marker);
  g_PlobsVAZ_LogContext.Message() << marker.c_str() << "\r\n";
  harness.Step();
  g_Seen.m_bMarkerCaught = HasLine(harness, marker);
}

void ObserveSprite(FrontEndHarness& harness) {
  ZymPtr<IXResourceInstance> pInstance = FlowEngine::CreateInstance("white", 40);
  XSpriteSetInstance* pSprites = dynamic_cast<XSpriteSetInstance*>(pInstance.Get());
  if (!pSprites) return;
  pSprites->SetNumSprites(1);
  pSprites->EditSpriteSizes()[0] = XVector2f{6.0f, 6.0f};
  pSprites->EditSpriteColors()[0] = kSpriteColour;
  pSprites->EditSpriteVisibilities()[0] = 1;
  pSprites->EditSpritePositions()[0] = XCoord3f{0.0f, 0.0f, 0.0f};
  pSprites->SetVisibility(true);
  for (int i = 0; i < 2; ++i) {
    SpriteSeen& seen = g_Seen.m_Sprites[i];
    const XVector3 at{kSpritePoints[i].m_fX, kSpritePoints[i].m_fY, 0.0f};
    pInstance->SetPosition(at, false);
    harness.Step();
    FrontEndHarness::Frame frame;
    float bc = 0.0f, br = 0.0f;
    seen.m_bProjected = harness.FrontEndToPixel(at, seen.m_fColumn, seen.m_fRow) &&
                        harness.FrontEndToPixel(XVector3{at.x + kBeside, at.y, 0.0f}, bc, br);
    seen.m_bRead = harness.DrawFrame(frame, 0.0f, 0.0f, 0.0f);
    seen.m_uWidth = frame.m_uWidth;
    seen.m_uHeight = frame.m_uHeight;
    if (const uint8_t* p = frame.At(int32_t(seen.m_fColumn), int32_t(seen.m_fRow))) std::copy(p, p + 4, seen.m_At);
    if (const uint8_t* p = frame.At(int32_t(bc), int32_t(br))) std::copy(p, p + 4, seen.m_Beside);
    if (i == 1) {
      g_Seen.m_bShotWritten = harness.SaveScreenshot(g_Seen.m_ShotPath.c_str());
      std::ifstream in(g_Seen.m_ShotPath, std::ios::binary);
      g_Seen.m_Shot.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  pInstance->SetVisibility(false);
}

// A window that notes every event handler called on it, then does what a
// window does.
class RecordingWindow : public BaseWindow {
 public:
  std::vector<std::string>* m_pEvents = nullptr;
  void Note(const char* pName) {
    if (m_pEvents) m_pEvents->push_back(pName);
  }
  void OnUp() override { Note("OnUp"), BaseWindow::OnUp(); }
  void OnDown() override { Note("OnDown"), BaseWindow::OnDown(); }
  void OnLeft() override { Note("OnLeft"), BaseWindow::OnLeft(); }
  void OnRight() override { Note("OnRight"), BaseWindow::OnRight(); }
  void OnCross() override { Note("OnCross"), BaseWindow::OnCross(); }
  void OnCrossDown() override { Note("OnCrossDown"), BaseWindow::OnCrossDown(); }
  void OnCircle() override { Note("OnCircle"), BaseWindow::OnCircle(); }
  void OnSquare() override { Note("OnSquare"), BaseWindow::OnSquare(); }
  void OnTriangle() override { Note("OnTriangle"), BaseWindow::OnTriangle(); }
  void OnStart() override { Note("OnStart"), BaseWindow::OnStart(); }
  void OnSelect() override { Note("OnSelect"), BaseWindow::OnSelect(); }
};

// The screens the stack is driven through, and the names the screen log
// must give for them in order: the first push (a pan, built at the next
// update), a second (built at once), a pop back to one (a pan, the first
// built again), the blank screen pushed and popped.
constexpr const char* kScreenA = "HarnessScreenA";
constexpr const char* kScreenB = "HarnessScreenB";
const std::vector<std::string> kScreensBuilt = {kScreenA, kScreenB, kScreenA, "BlankUtilityScreen", kScreenA};

// Steps after a change for the manager to have carried it out.
constexpr uint32_t kSettleSteps = 3;

void ObserveScreens(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  g_Seen.m_bManager = pManager != nullptr;
  if (!pManager) return;
  // The front end opens on the attract screen: it goes first, so that the
  // pushes below start from an empty stack.
  pManager->ScreenStackClear();
  harness.Step(kSettleSteps);
  const size_t before = harness.GetScreenLog().size();
  // The screens built during the change and in the logic update after it.
  auto note = [&](const std::function<void()>& change) {
    const size_t was = harness.GetScreenLog().size();
    change();
    harness.ReadLog();
    const size_t during = harness.GetScreenLog().size();
    harness.Step();
    g_Seen.m_BuiltDuring.push_back(int(during - was));
    g_Seen.m_BuiltAfter.push_back(int(harness.GetScreenLog().size() - during));
    harness.Step(kSettleSteps);
  };
  auto push = [&](const char* pName) {
    note([pName] {
      if (pName == std::string("BlankUtilityScreen"))
        BlankUtilityScreen::ScreenStackPush();
      else
        BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), pName);
    });
  };
  auto pop = [&] { note([pManager] { pManager->ScreenStackPop(); }); };
  push(kScreenA);
  push(kScreenB);
  pop();
  push("BlankUtilityScreen");
  pop();
  const std::vector<std::string>& log = harness.GetScreenLog();
  g_Seen.m_ScreensBuilt.assign(log.begin() + long(before), log.end());
}

// The typed keys of the window test and the handlers the focused window and
// its parent get for each, in order: Return's press is Cross's press and its
// release Cross; Escape is Circle (and the pause button, which no handler
// takes before Circle); Space is Square and R Triangle.
struct WindowCase {
  FrontEndHarness::Key m_eKey;
  std::vector<std::string> m_Events;
};
const WindowCase kWindowCases[] = {
    {FrontEndHarness::kReturn, {"OnCrossDown", "OnCross"}},
    {FrontEndHarness::kEscape, {"OnCircle"}},
    {FrontEndHarness::kUp, {"OnUp"}},
    {FrontEndHarness::kDown, {"OnDown"}},
    {FrontEndHarness::kLeft, {"OnLeft"}},
    {FrontEndHarness::kRight, {"OnRight"}},
    {FrontEndHarness::kSpace, {"OnSquare"}},
    {FrontEndHarness::kR, {"OnTriangle"}},
};

void ObserveWindows(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  BaseScreen* pScreen = pManager ? pManager->GetActiveScreen() : nullptr;
  if (!pScreen || !pScreen->GetRootWindow()) return;
  std::vector<std::string> windowEvents, parentEvents;
  ZymPtr<RecordingWindow> pParent(ZymCreate<RecordingWindow>());
  ZymPtr<RecordingWindow> pWindow(ZymCreate<RecordingWindow>());
  pParent->SetIdentifier("Harness.Parent");
  pWindow->SetIdentifier("Harness.Window");
  pParent->SetSize(XVector2f{200.0f, 100.0f});
  pWindow->SetSize(XVector2f{100.0f, 40.0f});
  pScreen->GetRootWindow()->AddChildWindow(pParent.Get());
  pParent->AddChildWindow(pWindow.Get());
  pParent->m_pEvents = &parentEvents;
  pWindow->m_pEvents = &windowEvents;
  pManager->GetFocusHelper().FocusOn(pWindow.Get(), false);
  harness.Step(kSettleSteps);
  for (const WindowCase& c : kWindowCases) {
    windowEvents.clear();
    parentEvents.clear();
    harness.Type(c.m_eKey);
    harness.Step(kSettleSteps);
    g_Seen.m_WindowEvents.push_back(windowEvents);
    g_Seen.m_ParentEvents.push_back(parentEvents);
  }
  pParent->m_pEvents = nullptr;
  pWindow->m_pEvents = nullptr;
}

// The pointer's hand sits 20 units left of the sprite's place, which is
// 1.5 right of and 10 below the pointer.
XVector3 HandCentre(const Point& pointer) { return XVector3{pointer.m_fX + 1.5f - 20.0f, pointer.m_fY - 10.0f, 0.0f}; }
// Away from the middle of the screen, where the front end's texts go.
constexpr Point kRestPoint = {60.0f, 80.0f};
// The hand's picture colour at its middle: the white glove.
constexpr uint8_t kHand[3] = {0xFF, 0xFF, 0xFF};

void NotePointer(FrontEndHarness& harness, const char* pWhen) {
  PointerPixel seen;
  seen.m_pWhen = pWhen;
  seen.m_uIdle = FrontendMan::c_uMouseStationaryCount;
  FrontEndHarness::Frame frame;
  float column = 0.0f, row = 0.0f;
  seen.m_bRead = harness.DrawFrame(frame) && harness.FrontEndToPixel(HandCentre(kRestPoint), column, row);
  seen.m_bVisible = FrontendMan::c_pTheInstance && FrontendMan::c_pTheInstance->IsMouseVisible();
  if (const uint8_t* p = frame.At(int32_t(column), int32_t(row))) std::copy(p, p + 4, seen.m_Pixel);
  g_Seen.m_PointerPixels.push_back(seen);
}

void ObservePointerFade(FrontEndHarness& harness) {
  if (!FrontendMan::c_pTheInstance) return;
  // Moved there, the pointer is up at once; at rest it stays full for 10 s,
  // then fades and is gone from 15 s on; one move brings it back dimmed.
  harness.MoveMouse(kRestPoint.m_fX + 10.0f, kRestPoint.m_fY);
  harness.Step(2);
  harness.MoveMouse(kRestPoint.m_fX, kRestPoint.m_fY);
  harness.Step(2);
  NotePointer(harness, "just moved");
  harness.Step(9800 / 16);
  NotePointer(harness, "9.8 s at rest");
  harness.Step(2700 / 16);
  NotePointer(harness, "12.5 s at rest");
  harness.Step(2600 / 16);
  NotePointer(harness, "15.1 s at rest");
  // Six moving updates, a new place each.
  for (int i = 1; i <= 6; ++i) {
    harness.MoveMouse(kRestPoint.m_fX + float(i % 2) * 10.0f, kRestPoint.m_fY + float(i) * 2.0f);
    harness.Step(1);
  }
  harness.MoveMouse(kRestPoint.m_fX, kRestPoint.m_fY);
  harness.Step(3);
  NotePointer(harness, "moved again");
}

class FrontEndHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    // A user folder of the run's own, fresh.
    char home[] = "/tmp/plobs-harness-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(home));
    setenv("XDG_DATA_HOME", home, 1);
    g_Seen.m_ShotPath = std::string(home) + "/shot.bmp";
    FrontEndHarness::Options options;
    options.m_pGamePath = ZYM_GAME_DIR;
    g_Seen.m_nStatus = FrontEndHarness::Play(options, [](FrontEndHarness& harness) {
      g_Seen.m_uUpStep = harness.GetSteps();
      ObserveKeys(harness);
      ObservePointer(harness);
      ObserveLog(harness);
      ObserveSprite(harness);
      ObserveScreens(harness);
      ObserveWindows(harness);
      ObservePointerFade(harness);
    });
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
};

TEST_F(FrontEndHarnessRun, TheGameComesUpToTheFrontEnd) {
  EXPECT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_GT(g_Seen.m_uUpStep, 0u);
}

TEST_F(FrontEndHarnessRun, TypedKeysReachThePadAsTheTranslatorsKeySetsGiveThem) {
  ASSERT_EQ(std::size(kKeyCases), g_Seen.m_Keys.size());
  for (size_t i = 0; i < std::size(kKeyCases); ++i) {
    const KeyCase& c = kKeyCases[i];
    const KeySeen& seen = g_Seen.m_Keys[i];
    SCOPED_TRACE(FrontEndHarness::KeyName(c.m_eKey));
    EXPECT_EQ(c.m_uMacKey, FrontEndHarness::MacKeyOf(c.m_eKey));
    const uint32_t expected = seen.m_bScreen ? c.m_uFrontEnd : c.m_uGame;
    EXPECT_EQ(expected, seen.m_uHeldDown & 0xFFFFFFu);
    EXPECT_EQ(expected, seen.m_uPressed & 0xFFFFFFu);
    EXPECT_EQ(0u, seen.m_uHeldUp & 0xFFFFFFu);
    EXPECT_EQ(expected, seen.m_uReleased & 0xFFFFFFu);
  }
}

TEST_F(FrontEndHarnessRun, TheMouseMovesThePadsPointerToTheFrontEndPointAndClicks) {
  ASSERT_EQ(std::size(kPointerPoints), g_Seen.m_Pointer.size());
  // The pointer lands on the window pixel that shows the point, and the
  // pixel maps back onto the shown area within a unit and a half; the
  // translator truncates.
  for (size_t i = 0; i < std::size(kPointerPoints); ++i) {
    const Point& p = kPointerPoints[i];
    const PointerSeen& seen = g_Seen.m_Pointer[i];
    SCOPED_TRACE(std::to_string(p.m_fX) + " " + std::to_string(p.m_fY));
    EXPECT_NEAR(p.m_fX, float(seen.m_nPadX), 1.6f);
    EXPECT_NEAR(p.m_fY, float(seen.m_nPadY), 1.1f);
    EXPECT_EQ(float(seen.m_nPadX), seen.m_fTranslatorX);
    EXPECT_EQ(float(seen.m_nPadY), seen.m_fTranslatorY);
  }
  const uint32_t bits[2] = {kLeftMouse, kRightMouse};
  for (int b = 0; b < 2; ++b) {
    SCOPED_TRACE(b ? "right" : "left");
    EXPECT_EQ(bits[b], g_Seen.m_Buttons[b].m_uHeldDown & 0xFFFFFFu);
    EXPECT_EQ(0u, g_Seen.m_Buttons[b].m_uHeldUp & 0xFFFFFFu);
    EXPECT_EQ(bits[b], g_Seen.m_Buttons[b].m_uReleased & 0xFFFFFFu);
  }
}

TEST_F(FrontEndHarnessRun, TheGamesLogIsCaughtStepByStep) {
  EXPECT_TRUE(g_Seen.m_bBundleLineCaught);
  EXPECT_FALSE(g_Seen.m_bMarkerBeforeStep);
  EXPECT_TRUE(g_Seen.m_bMarkerCaught);
}

TEST_F(FrontEndHarnessRun, ADrawnFrameShowsASpriteWhereItsFrontEndPositionFallsAndSoDoesItsScreenshot) {
  for (const SpriteSeen& seen : g_Seen.m_Sprites) {
    ASSERT_TRUE(seen.m_bProjected);
    ASSERT_TRUE(seen.m_bRead);
    EXPECT_GE(seen.m_fColumn, 0.0f);
    EXPECT_LT(seen.m_fColumn, float(seen.m_uWidth));
    EXPECT_GE(seen.m_fRow, 0.0f);
    EXPECT_LT(seen.m_fRow, float(seen.m_uHeight));
    EXPECT_TRUE(Tinted(seen.m_At)) << int(seen.m_At[0]) << " " << int(seen.m_At[1]) << " " << int(seen.m_At[2]);
    EXPECT_FALSE(Tinted(seen.m_Beside));
  }
  // The screenshot: a 24-bit bitmap of the frame, bottom row first, each
  // pixel blue, green, red, rows padded to four bytes.
  ASSERT_TRUE(g_Seen.m_bShotWritten);
  const SpriteSeen& last = g_Seen.m_Sprites[1];
  const std::vector<uint8_t>& bmp = g_Seen.m_Shot;
  ASSERT_GE(bmp.size(), 54u);
  auto u32 = [&](size_t at) {
    return uint32_t(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | uint32_t(bmp[at + 3]) << 24);
  };
  EXPECT_EQ('B', bmp[0]);
  EXPECT_EQ('M', bmp[1]);
  EXPECT_EQ(last.m_uWidth, u32(18));
  EXPECT_EQ(last.m_uHeight, u32(22));
  EXPECT_EQ(24u, uint32_t(bmp[28] | bmp[29] << 8));
  const size_t stride = (size_t(last.m_uWidth) * 3 + 3) / 4 * 4;
  const size_t at = u32(10) + size_t(last.m_fRow) * stride + size_t(last.m_fColumn) * 3;
  ASSERT_LT(at + 2, bmp.size());
  const uint8_t shot[3] = {bmp[at + 2], bmp[at + 1], bmp[at]};
  EXPECT_TRUE(Tinted(shot));
  EXPECT_EQ(last.m_At[0], shot[0]);
  EXPECT_EQ(last.m_At[1], shot[1]);
  EXPECT_EQ(last.m_At[2], shot[2]);
}

TEST_F(FrontEndHarnessRun, TheScreenLogNamesEveryScreenTheStackBuilds) {
  ASSERT_TRUE(g_Seen.m_bManager) << "no front-end manager in the game";
  EXPECT_EQ(kScreensBuilt, g_Seen.m_ScreensBuilt);
  // Outside a game the first push and the pop back to one descriptor pan:
  // their screens are built by the next logic update, not during the call;
  // a push onto one descriptor is forced and builds its screen at once.
  EXPECT_EQ((std::vector<int>{0, 1, 0, 1, 0}), g_Seen.m_BuiltDuring);
  EXPECT_EQ((std::vector<int>{1, 0, 1, 0, 1}), g_Seen.m_BuiltAfter);
}

TEST_F(FrontEndHarnessRun, TypedKeysReachTheFocusedWindowAndItsParentAsFrontEndEvents) {
  ASSERT_TRUE(g_Seen.m_bManager);
  ASSERT_EQ(std::size(kWindowCases), g_Seen.m_WindowEvents.size());
  for (size_t i = 0; i < std::size(kWindowCases); ++i) {
    SCOPED_TRACE(FrontEndHarness::KeyName(kWindowCases[i].m_eKey));
    EXPECT_EQ(kWindowCases[i].m_Events, g_Seen.m_WindowEvents[i]);
    EXPECT_EQ(kWindowCases[i].m_Events, g_Seen.m_ParentEvents[i]);
  }
}

TEST_F(FrontEndHarnessRun, ThePointerShowsUnderTheMouseAndFadesAfterFifteenSecondsOfRest) {
  ASSERT_TRUE(g_Seen.m_bManager);
  ASSERT_EQ(5u, g_Seen.m_PointerPixels.size());
  auto hand = [](const PointerPixel& p) {
    return std::abs(p.m_Pixel[0] - kHand[0]) <= 2 && std::abs(p.m_Pixel[1] - kHand[1]) <= 2 &&
           std::abs(p.m_Pixel[2] - kHand[2]) <= 2;
  };
  for (const PointerPixel& p : g_Seen.m_PointerPixels) ASSERT_TRUE(p.m_bRead) << p.m_pWhen;
  const PointerPixel &moved = g_Seen.m_PointerPixels[0], &rest = g_Seen.m_PointerPixels[1],
                     &fading = g_Seen.m_PointerPixels[2], &gone = g_Seen.m_PointerPixels[3],
                     &back = g_Seen.m_PointerPixels[4];
  // Just moved: in full view.
  EXPECT_LE(moved.m_uIdle, 10000u);
  EXPECT_TRUE(moved.m_bVisible);
  EXPECT_TRUE(hand(moved)) << int(moved.m_Pixel[0]) << " " << int(moved.m_Pixel[1]) << " " << int(moved.m_Pixel[2]);
  // Under 10 s at rest: still in full view.
  EXPECT_GE(rest.m_uIdle, 9700u);
  EXPECT_LE(rest.m_uIdle, 10000u);
  EXPECT_TRUE(rest.m_bVisible);
  EXPECT_TRUE(hand(rest));
  // Between 10 and 15 s: fading, between the hand and what lies under it.
  EXPECT_GT(fading.m_uIdle, 10000u);
  EXPECT_LT(fading.m_uIdle, 15000u);
  EXPECT_TRUE(fading.m_bVisible);
  EXPECT_FALSE(hand(fading));
  EXPECT_GT(fading.m_Pixel[0] + fading.m_Pixel[1] + fading.m_Pixel[2],
            gone.m_Pixel[0] + gone.m_Pixel[1] + gone.m_Pixel[2]);
  // From 15 s: gone.
  EXPECT_EQ(15000u, gone.m_uIdle);
  EXPECT_FALSE(gone.m_bVisible);
  EXPECT_FALSE(hand(gone));
  // Each moving update takes 1000 ms off the idle count: five bring it
  // back in full view (seven moves were made, the pad a step or two behind).
  EXPECT_LE(back.m_uIdle, 10000u);
  EXPECT_GE(back.m_uIdle, 8000u);
  EXPECT_TRUE(back.m_bVisible);
  EXPECT_TRUE(hand(back));
}

// The front-end manager's screen lines among the game's log lines.
TEST(FrontEndHarnessScreenLog, OnlyTheManagersScreenLinesNameAScreen) {
  struct Case {
    const char* m_pLine;
    const char* m_pName;
  };
  const Case cases[] = {
      {"Front end builds screen BlankUtilityScreen", "BlankUtilityScreen"},
      {"     0 | PlobsVAZ   | Front end builds screen RuvaFoyerScreen  \r", "RuvaFoyerScreen"},
      {"Opening //x/Theme.txt      0 | PlobsVAZ   | Front end builds screen PromptScreen", "PromptScreen"},
      {"Front end builds screen ", nullptr},
      {"Front end builds screen   ", nullptr},
      {"Front end built screen BlankUtilityScreen", nullptr},
      {"The bundle bundles:/SuperBundle.bdl is loaded", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pLine);
    std::string name = "untouched";
    EXPECT_EQ(c.m_pName != nullptr, FrontEndHarness::ParseScreenLine(c.m_pLine, name));
    EXPECT_EQ(c.m_pName ? c.m_pName : "untouched", name);
  }
}

}  // namespace
