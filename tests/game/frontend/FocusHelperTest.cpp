// Focus and input routing: which handler one update's pad gives the focused
// window and every window above it, the 250 ms repeat of a held direction
// (counted on the time the keys were read, not on logic steps),
// the Start and Select bits exchanged between menus and play, the left
// click's hit test in menus only, the raw calls that go on while a
// transition is pending, the manager's gates, and the cursor-over flags the
// focus moves.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontendManWorld.h"
#include "XBase/XString.h"
#include "XBase/ZymClock.h"
#include "frontend/CallbackQueue.h"
#include "frontend/FocusHelper.h"
#include "turns/GameLogic.h"

namespace fetest {
namespace {

using Calls = std::vector<std::string>;

constexpr uint32_t Bit(uint32_t button) { return 1u << button; }

// The slots whose callbacks the routing tests watch, with their names.
const struct {
  FE::CallbackEnum m_eSlot;
  const char* m_pName;
} kWatched[] = {
    {FE::Up, "Up"},
    {FE::Down, "Down"},
    {FE::Left, "Left"},
    {FE::Right, "Right"},
    {FE::Square, "Square"},
    {FE::Circle, "Circle"},
    {FE::Triangle, "Triangle"},
    {FE::Cross, "Cross"},
    {FE::Start, "Start"},
    {FE::Select, "Select"},
    {FE::L, "L"},
    {FE::R, "R"},
    {FE::LMB, "LMB"},
    {FE::RMB, "RMB"},
    {FE::MouseWheelUp, "WheelUp"},
    {FE::MouseWheelDown, "WheelDown"},
    {FE::MouseMoved, "Moved"},
    {FE::MouseDragged, "Dragged"},
};

struct PadInput {
  uint32_t m_uHeld = 0;
  uint32_t m_uReleased = 0;
  uint32_t m_uPressed = 0;
  int16_t m_nMouseX = 0;
  int16_t m_nMouseY = 0;
  int8_t m_nMouseDX = 0;
};

// The engine clock the routing reads as the time the keys are known up to
// (no input service reads devices here).
uint32_t g_uInputTime = 0;
uint32_t InputClock() { return g_uInputTime; }

class FocusHelperTest : public FrontendManWorld {
 protected:
  void SetUp() override {
    FrontendManWorld::SetUp();
    if (HasFatalFailure()) return;
    g_uInputTime = 0;
    ZymSetClockSource(&InputClock);
    m_pRootWindow = MakeTop("root");
    m_pMenu = AddTo(m_pRootWindow, "menu");
    m_pItem = AddTo(m_pMenu, "item");
    m_pItem->SetSize(XVector2f{100.0f, 20.0f});
    for (BaseWindow* w : {m_pRootWindow, m_pMenu, m_pItem}) Watch(w);
    Focus().FocusOn(m_pItem);
    RunQueued();
    m_Calls.clear();
  }

  void TearDown() override {
    ZymSetClockSource(nullptr);
    FrontendManWorld::TearDown();
  }

  FocusHelper& Focus() { return m_pManager->GetFocusHelper(); }
  void Watch(BaseWindow* pWindow) {
    for (const auto& w : kWatched) {
      const std::string name = std::string(pWindow->GetIdentifier().c_str()) + ":" + w.m_pName;
      pWindow->SetCallbackOn(w.m_eSlot, FE::Bind(&FocusHelperTest::Ran, this, XString(name.c_str())));
    }
  }
  void Ran(XString name) { m_Calls.push_back(name.c_str()); }
  // Runs what the handlers queued, in order.
  void RunQueued() {
    CallbackQueue& queue = m_pManager->GetCallbackQueue();
    while (!queue.IsEmpty()) {
      ZymPtr<FrontEndCallback> p = queue.PopFront();
      p->execute();
    }
  }
  // One update's input through the manager's entry, with the keys read at
  // the same time as the step; the handlers it called.
  Calls Route(uint32_t time, const PadInput& in) { return RouteRead(time, time, in); }
  // The same with the keys last read at inputTime (a logic step that runs
  // after a long frame is later than the reading).
  Calls RouteRead(uint32_t time, uint32_t inputTime, const PadInput& in) {
    g_uInputTime = inputTime;
    GamePad& pad = Focus().GetPad();
    pad.m_uHeld = in.m_uHeld;
    pad.m_uReleased = in.m_uReleased;
    pad.m_uPressed = in.m_uPressed;
    pad.m_nMouseX = in.m_nMouseX;
    pad.m_nMouseY = in.m_nMouseY;
    pad.m_nMouseDX = in.m_nMouseDX;
    m_Calls.clear();
    m_pManager->ProcessInput(time, 0, 0);
    RunQueued();
    return m_Calls;
  }
  // The handler on the item, the menu and the root, in that order.
  static Calls Chain(const char* pHandler) {
    return {std::string("item:") + pHandler, std::string("menu:") + pHandler, std::string("root:") + pHandler};
  }

  BaseWindow* m_pRootWindow = nullptr;
  BaseWindow* m_pMenu = nullptr;
  BaseWindow* m_pItem = nullptr;
  Calls m_Calls;
};

TEST_F(FocusHelperTest, AHeldDirectionRepeatsEveryQuarterSecondOnTheWholeChain) {
  EXPECT_EQ(Chain("Up"), Route(1000, {Bit(3), 0, Bit(3)})) << "the press";
  std::vector<uint32_t> repeats;
  for (uint32_t t = 1016; t <= 1536; t += 16) {
    const Calls calls = Route(t, {Bit(3), 0, 0});
    if (calls.empty()) continue;
    EXPECT_EQ(Chain("Up"), calls) << t;
    repeats.push_back(t);
  }
  // Due 250 ms after the press, and 250 ms after each repeat; a repeat
  // fires once the time is past its due time.
  EXPECT_EQ((std::vector<uint32_t>{1256, 1512}), repeats);
  EXPECT_EQ(Calls{}, Route(1552, {0, Bit(3), 0})) << "letting go is no handler";
  EXPECT_EQ(0u, Focus().GetRepeatDue(3));
  // A new press starts a new wait.
  Route(1568, {Bit(3), 0, Bit(3)});
  EXPECT_EQ(1568u + 250u, Focus().GetRepeatDue(3));
}

TEST_F(FocusHelperTest, AShortPressSeenThroughALongFrameMovesOnce) {
  // A key pressed and let go 40 ms later, while one frame ran long: the
  // frame's logic steps run on one reading of the keys, which shows the key
  // held, for 272 ms of logic time.
  EXPECT_EQ(Chain("Down"), RouteRead(1000, 1000, {Bit(5), 0, Bit(5)})) << "the press";
  for (uint32_t t = 1016; t <= 1272; t += 16) EXPECT_EQ(Calls{}, RouteRead(t, 1000, {Bit(5), 0, 0})) << t;
  // The next reading, 300 ms later, shows it let go.
  EXPECT_EQ(Calls{}, RouteRead(1288, 1300, {0, Bit(5), 0}));
  EXPECT_EQ(0u, Focus().GetRepeatDue(5));

  // A key really held past the delay repeats once the reading shows it
  // held that long, however the frames fall.
  RouteRead(2000, 2000, {Bit(5), 0, Bit(5)});
  EXPECT_EQ(Calls{}, RouteRead(2016, 2250, {Bit(5), 0, 0})) << "held 250 ms: not yet past the delay";
  EXPECT_EQ(Chain("Down"), RouteRead(2032, 2300, {Bit(5), 0, 0})) << "held 300 ms";
  EXPECT_EQ(Calls{}, RouteRead(2048, 2300, {Bit(5), 0, 0})) << "the same reading again";
  EXPECT_EQ(Calls{}, RouteRead(2064, 2550, {Bit(5), 0, 0}));
  EXPECT_EQ(Chain("Down"), RouteRead(2080, 2551, {Bit(5), 0, 0}));
}

TEST_F(FocusHelperTest, APressActsOnTheScreenItWasPressedOn) {
  // Return goes down on one screen, which leaves on the press; the next
  // screen comes while it is still held: its release is not that screen's.
  Route(1000, {Bit(11), 0, Bit(11)});
  Push("Next");
  for (int i = 0; i < 400 && (Current() != "Next" || m_pManager->IsChanging()); ++i) Step();
  ASSERT_EQ("Next", Current());
  ASSERT_FALSE(m_pManager->IsChanging());
  Focus().FocusOn(m_pItem);
  RunQueued();
  EXPECT_EQ(Calls{}, Route(m_uTime, {Bit(11), 0, 0})) << "still held";
  EXPECT_EQ(Bit(11), Focus().GetHeldBack());
  EXPECT_EQ(Calls{}, Route(m_uTime + 16, {0, Bit(11), 0})) << "let go";
  EXPECT_EQ(0u, Focus().GetHeldBack());
  // The next press is this screen's.
  Route(m_uTime + 32, {Bit(11), 0, Bit(11)});
  EXPECT_EQ(Chain("Cross"), Route(m_uTime + 48, {0, Bit(11), 0}));
}

TEST_F(FocusHelperTest, OneHandlerPerUpdateByPriority) {
  const struct {
    PadInput m_Input;
    const char* m_pHandler;
  } cases[] = {
      {{Bit(5), Bit(10), Bit(5)}, "Circle"},
      {{0, Bit(12) | Bit(11), 0}, "Square"},
      {{Bit(3), Bit(11), Bit(3)}, "Cross"},
      {{0, Bit(9) | Bit(7), 0}, "Triangle"},
      {{0, Bit(7) | Bit(8), 0}, "L"},
      {{0, Bit(8), 0}, "R"},
      {{Bit(5) | Bit(6), 0, Bit(5) | Bit(6)}, "Down"},
      {{Bit(6) | Bit(4), 0, Bit(6) | Bit(4)}, "Left"},
      {{Bit(4), 0, Bit(4)}, "Right"},
      {{0, Bit(17), 0}, "RMB"},
      {{0, 0, 0, 0, 0, 3}, "Moved"},
  };
  uint32_t time = 2000;
  for (const auto& c : cases) {
    EXPECT_EQ(Chain(c.m_pHandler), Route(time, c.m_Input)) << c.m_pHandler;
    // Let go of everything before the next case.
    Route(time += 16, {});
    time += 16;
  }
  Focus().SetWheelUp();
  EXPECT_EQ(Chain("WheelUp"), Route(time, {}));
  EXPECT_EQ(Calls{}, Route(time + 16, {})) << "the wheel flags last one update";
  Focus().SetWheelDown();
  EXPECT_EQ(Chain("WheelDown"), Route(time + 32, {}));
}

TEST_F(FocusHelperTest, StartAndSelectAreExchangedBetweenMenusAndPlay) {
  const struct {
    bool m_bGame;
    bool m_bPauseMenuInMatch;
    uint32_t m_uBit;
    const char* m_pHandler;
  } cases[] = {
      {false, false, 15, "Select"}, {false, false, 2, "Start"}, {true, false, 15, "Start"},
      {true, false, 2, "Select"},   {true, true, 15, "Select"}, {true, true, 2, "Start"},
  };
  uint32_t time = 3000;
  for (const auto& c : cases) {
    ZymPtr<GameLogic> pLogic(c.m_bGame ? ZymCreate<GameLogic>() : nullptr);
    m_Hooks.m_bMatchInPlay = c.m_bPauseMenuInMatch;
    m_Hooks.m_bPauseMenu = c.m_bPauseMenuInMatch;
    EXPECT_EQ(Chain(c.m_pHandler), Route(time += 16, {0, Bit(c.m_uBit), 0}))
        << (c.m_bGame ? "game" : "front end") << " bit " << c.m_uBit;
  }
}

TEST_F(FocusHelperTest, ALeftClickHitTestsTheWindowInMenusOnly) {
  const struct {
    bool m_bGame;
    int16_t m_nX;
    Calls m_Expected;
  } cases[] = {
      {false, 10, {"item:LMB"}},
      {false, 300, {}},
      {true, 300, Chain("LMB")},
  };
  uint32_t time = 4000;
  for (const auto& c : cases) {
    ZymPtr<GameLogic> pLogic(c.m_bGame ? ZymCreate<GameLogic>() : nullptr);
    EXPECT_EQ(c.m_Expected, Route(time += 16, {0, Bit(16), 0, c.m_nX, 5}))
        << (c.m_bGame ? "game" : "front end") << " x " << c.m_nX;
  }
  // Dragging: the pointer moves with the button held over the item.
  EXPECT_EQ((Calls{"item:Dragged", "item:Moved", "menu:Moved", "root:Moved"}),
            Route(time += 16, {Bit(16), 0, 0, 10, 5, 2}));
}

TEST_F(FocusHelperTest, WhileATransitionIsPendingOnlyRawCallsAndRepeatsGoOut) {
  Push("Pending");
  ASSERT_TRUE(m_pManager->IsChanging());
  EXPECT_EQ(Calls{}, Route(5000, {Bit(11) | Bit(3), Bit(10), Bit(11) | Bit(3)}));
  EXPECT_TRUE(m_pItem->IsButtonDown(11)) << "the raw button-down still arrives";
  EXPECT_EQ(Chain("Up"), Route(5264, {Bit(3), 0, 0})) << "the repeat still arrives";
  Route(5280, {0, Bit(11) | Bit(3), 0});
  EXPECT_FALSE(m_pItem->IsButtonDown(11)) << "and so does the button-up";
}

TEST_F(FocusHelperTest, TheManagersGatesStopAllInput) {
  const PadInput cross{0, Bit(11), 0};
  EXPECT_EQ(Chain("Cross"), Route(6000, cross));
  FrontendMan::BlockInput(true, 1);
  EXPECT_EQ(Calls{}, Route(6016, cross)) << "input blocked";
  FrontendMan::BlockInput(false, 1);
  FrontendMan::BlockInput(true, 2);
  EXPECT_EQ(Chain("Cross"), Route(6032, cross)) << "the second counter blocks nothing";
  m_Hooks.m_bNetworkBusy = true;
  EXPECT_EQ(Calls{}, Route(6048, cross)) << "network utility busy";
  m_Hooks.m_bNetworkBusy = false;
  Push("Panned");
  Step();
  ASSERT_TRUE(m_pManager->IsPanActive());
  EXPECT_EQ(Calls{}, Route(6064, cross)) << "during a pan";
}

TEST_F(FocusHelperTest, MovingTheFocusMovesTheCursorOverFlags) {
  BaseWindow* pOther = AddTo(m_pRootWindow, "other");
  EXPECT_TRUE(m_pItem->HasCursorOver());
  EXPECT_TRUE(m_pMenu->HasCursorOver());
  Focus().FocusOn(pOther);
  EXPECT_FALSE(m_pItem->HasCursorOver());
  EXPECT_FALSE(m_pMenu->HasCursorOver());
  EXPECT_TRUE(pOther->HasCursorOver());
  EXPECT_TRUE(m_pRootWindow->HasCursorOver());
  EXPECT_EQ(pOther, Focus().GetFocusedWindow());
  // Taking the focus off a window that does not have it leaves the focus.
  Focus().FocusOff(m_pItem);
  EXPECT_EQ(pOther, Focus().GetFocusedWindow());
  Focus().FocusOff(pOther);
  EXPECT_EQ(nullptr, Focus().GetFocusedWindow());
  EXPECT_FALSE(m_pRootWindow->HasCursorOver());
  EXPECT_EQ(Calls{}, Route(7000, {0, Bit(11), 0})) << "no focus, no handler";
}

}  // namespace
}  // namespace fetest
