// Front-end screens: the root window and its button texts, the layout
// file's absence, the cursor given by a list of names, the layer counts,
// the time between updates, the placement of the root window, the height of
// the windows, and pushing and popping screens through the front-end
// manager's stack.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "frontend/BlankUtilityScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "game/frontend/WindowTestSupport.h"

namespace {

using wintest::WindowFixture;

// A window that does not count when a screen is measured.
class UnmeasuredWindow : public BaseWindow {
 public:
  bool IsUsedInScreenCalculations() override { return false; }
};

// Screens are reached through the manager of the window world: a push puts a descriptor on its
// stack, the descriptor builds the screen, and the live screen hangs under the manager as a child
// task. The helpers return plain pointers that hold no reference, so a screen pointer is good only
// until the next push or pop replaces that screen.
class ScreenTest : public WindowFixture {
 protected:
  // A fatal assertion in the base SetUp only returns from that function, so the failure has to be
  // asked for here before m_pManager is used.
  void SetUp() override {
    WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    // In a game every push and pop builds the new top screen at once.
    m_pManager->InGame();
  }
  // A plain screen built through the stack.
  BaseScreen* PushBaseScreen() {
    // The active screen can be read right after the push only because SetUp called InGame; the
    // tests still check the result for null before they use it.
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
    return m_pManager->GetActiveScreen();
  }
  // A window of the screen, under its root window.
  BaseWindow* AddWindow(BaseScreen* pScreen, const char* pIdentifier) {
    return AddTo(pScreen->GetRootWindow(), pIdentifier);
  }
  // The classes of the manager's child tasks (its live screens), in order.
  std::vector<const ZymClass*> LiveScreens() const {
    // Class objects are compared by address, so the lists in the tests check the exact class of
    // each live screen, their number and their order.
    std::vector<const ZymClass*> classes;
    for (TaskObject* p = m_pManager->GetFirstChild(); p; p = p->GetNextSibling()) classes.push_back(p->GetClass());
    return classes;
  }
};

TEST_F(ScreenTest, AScreenWithoutLayoutGetsItsRootWindowAndButtonTexts) {
  // The texts are loaded before the push, because the push builds the root window and its button
  // texts are read below without any update in between.
  LoadTexts({{"FEText.Select", "Select"}, {"FEText.Back", "Back"}});
  BaseScreen* pScreen = PushBaseScreen();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ(-1, pScreen->GetLayoutFile());
  EXPECT_EQ(0, pScreen->GetSnapshotMask());
  EXPECT_EQ(6, pScreen->GetUpdateType());
  EXPECT_EQ(22, pScreen->GetFirstLayer());
  BaseWindow* pRoot = pScreen->GetRootWindow();
  ASSERT_NE(nullptr, pRoot);
  EXPECT_STREQ("Root Window", pRoot->GetIdentifier().c_str());
  EXPECT_EQ(pScreen, pRoot->GetScreen());
  EXPECT_EQ(pRoot, pScreen->GetFirstChild()) << "the root window is the screen's child task";
  EXPECT_EQ(pRoot, Focused()) << "the root window starts with the cursor";
  EXPECT_TRUE(pRoot->GetDefButtonText(0).IsEmpty());
  EXPECT_STREQ("Select", pRoot->GetDefButtonText(1).c_str());
  EXPECT_STREQ("Back", pRoot->GetDefButtonText(2).c_str());
  EXPECT_EQ(std::vector<const ZymClass*>{&BaseScreen::c_class}, LiveScreens());
}

TEST_F(ScreenTest, BlankScreenShowsABlankAndLogsItsMissingLayoutOnce) {
  // Both pushes run inside the capture, so the log covers two builds of the same screen class, and
  // the missing layout may be reported by just one of them.
  std::string log = vistest::Logged([] {
    BlankUtilityScreen::ScreenStackPush();
    BlankUtilityScreen::ScreenStackPush();
  });
  ASSERT_NE(nullptr, m_pManager->GetActiveScreen());
  BaseScreen* pScreen = m_pManager->GetActiveScreen();
  EXPECT_EQ(&BlankUtilityScreen::c_class, pScreen->GetClass());
  EXPECT_EQ(26, pScreen->GetLayoutFile());
  EXPECT_STREQ("BlankUtilityScreen", m_pManager->GetStackEntry(1)->GetName());
  EXPECT_FALSE(m_pManager->GetStackEntry(1)->GetForceTransition());
  EXPECT_TRUE(m_pManager->GetStackEntry(1)->GetKeepLand());
  BaseWindow* pRoot = pScreen->GetRootWindow();
  ASSERT_NE(nullptr, pRoot);
  EXPECT_STREQ(" ", pRoot->GetDefButtonText(0).c_str());
  for (unsigned i = 1; i < 4; ++i) EXPECT_TRUE(pRoot->GetDefButtonText(i).IsEmpty()) << i;
  // Its update does not run the base update: nothing is measured.
  pScreen->LogicUpdate(500);
  // The base update would have left 516 as the last update time, as the elapsed-time test shows
  // for a plain screen; 0 proves that it did not run.
  pScreen->LogicUpdate(516);
  EXPECT_EQ(0u, pScreen->GetLastUpdateTime());
  const std::string line = "layout file 26 was not read";
  size_t first = log.find(line);
  EXPECT_NE(std::string::npos, first) << log;
  // The second search starts one character after the first hit, so it finds only a repeat. If
  // there was no hit at all, the expectation before this one has already failed.
  EXPECT_EQ(std::string::npos, log.find(line, first + 1)) << log;
}

TEST_F(ScreenTest, PopScreenRebuildsTheScreenBelow) {
  PushBaseScreen();
  BlankUtilityScreen::ScreenStackPush();
  BaseScreen* pUpper = m_pManager->GetActiveScreen();
  ASSERT_NE(nullptr, pUpper);
  EXPECT_EQ(std::vector<const ZymClass*>{&BlankUtilityScreen::c_class}, LiveScreens())
      << "only the top descriptor has a screen";
  EXPECT_EQ(2, m_pManager->GetStackSize());

  // The screen pops itself, and pUpper is not touched after this call. The plain screen pushed
  // first was gone while the blank one was on top, so the manager has to build a new one from the
  // descriptor left on the stack.
  pUpper->PopScreen();
  EXPECT_EQ(1, m_pManager->GetStackSize());
  BaseScreen* pRebuilt = m_pManager->GetActiveScreen();
  ASSERT_NE(nullptr, pRebuilt);
  EXPECT_EQ(std::vector<const ZymClass*>{&BaseScreen::c_class}, LiveScreens())
      << "a new screen from the lower descriptor";
  EXPECT_EQ(m_pManager->GetFirstChild(), pRebuilt);

  pRebuilt->PopScreen();
  EXPECT_EQ(0, m_pManager->GetStackSize());
  EXPECT_EQ(nullptr, m_pManager->GetActiveScreen());
  EXPECT_TRUE(LiveScreens().empty());
}

TEST_F(ScreenTest, SetCursorByNameTakesTheFirstQualifyingName) {
  BaseScreen* pScreen = PushBaseScreen();
  ASSERT_NE(nullptr, pScreen);
  BaseWindow* pBox = AddWindow(pScreen, "box");
  // The target sits one level deeper than the other windows, so the cases that end on it also show
  // that the name search goes below the root window's own children.
  BaseWindow* pTarget = AddTo(pBox, "target");
  // This window and the next two each fail to qualify for a different reason: disabled, hidden,
  // and not selectable.
  AddWindow(pScreen, "disabled")->Disable();
  AddWindow(pScreen, "hidden")->Hide();
  AddWindow(pScreen, "fixed")->SetSelectable(false);
  AddWindow(pScreen, "other");
  // A window never given an identifier: the empty names must not reach it.
  AddWindow(pScreen, "");
  // Names are tried from left to right and the first window that can take the cursor wins. In the
  // second case three names are found but passed over, then "other" wins although "target" would
  // qualify too. Empty and unknown names are skipped, and "targ" shows that a name must match
  // whole.
  struct Case {
    const char* m_pNames;
    const char* m_pWinner;  // null: the cursor stays on the root window
  } cases[] = {
      {",,missing,target", "target"},
      {"disabled,hidden,fixed,other,target", "other"},
      {"target,other", "target"},
      {"other,", "other"},
      {"missing,,disabled", nullptr},
      {"", nullptr},
      {",", nullptr},
      {"targ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pNames);
    // Each case starts with the cursor on the root window. Without this reset the winner of the
    // case before would keep it, and the cases that expect no move would fail.
    pScreen->SetCursor(nullptr);
    pScreen->GetRootWindow()->OnCursorOver();
    pScreen->SetCursorByName(c.m_pNames);
    BaseWindow* pWinner = c.m_pWinner ? pScreen->GetRootWindow()->FindChild(c.m_pWinner) : pScreen->GetRootWindow();
    ASSERT_NE(nullptr, pWinner);
    EXPECT_EQ(pWinner, Focused());
    EXPECT_TRUE(pWinner->HasCursorOver());
  }
  // The target could have taken the cursor in the second case as well, so it lost there by its
  // place in the list and not by its state.
  EXPECT_TRUE(pTarget->IsSelectable());
}

TEST_F(ScreenTest, SetCursorMovesTheCursorOffTheCurrentWindow) {
  BaseScreen* pScreen = PushBaseScreen();
  ASSERT_NE(nullptr, pScreen);
  BaseWindow* pA = AddWindow(pScreen, "a");
  BaseWindow* pB = AddWindow(pScreen, "b");
  pA->SetCallbackOnCursorOut(FE::Bind(&wintest::Recorder::OnId, &m_Recorder));
  pScreen->SetCursor(pA);
  EXPECT_EQ(pA, pScreen->GetRootWindow()->pCurrentCursor());
  pScreen->SetCursor(pB);
  EXPECT_EQ(pB, Focused());
  EXPECT_FALSE(pA->HasCursorOver());
  // The cursor-out callback is checked only after Drain. The one entry expected is for the move
  // from a to b; taking the cursor off b afterwards adds no run, as b has no such callback.
  Drain();
  EXPECT_EQ(std::vector<std::string>{"id a"}, m_Recorder.m_Runs);
  pScreen->SetCursor(nullptr);
  EXPECT_EQ(nullptr, pScreen->GetRootWindow()->pCurrentCursor());
}

TEST_F(ScreenTest, LayerCountsWrapAtEightBits) {
  // The screen is made directly, without the stack, and starts at layer 22. The cases build on
  // each other: 22 + 3 = 25, 25 - 5 = 20, 20 + 240 = 260 wraps to 4, 4 - 10 wraps to 250, 250 + 6
  // wraps to 0, and 0 + 278 wraps to 22. Changing one case shifts those after it.
  ZymPtr<BaseScreen> pScreen(ZymCreate<BaseScreen>());
  struct Case {
    bool m_bUp;
    unsigned int m_Count;
    uint8_t m_After;
  } cases[] = {{true, 3, 25}, {false, 5, 20}, {true, 240, 4}, {false, 10, 250}, {true, 6, 0}, {true, 256 + 22, 22}};
  for (const Case& c : cases) {
    unsigned int r = c.m_bUp ? pScreen->IncrementLayersUsed(c.m_Count) : pScreen->DecrementLayersUsed(c.m_Count);
    // The return value is the count passed in, unwrapped (278 in the last case), and not the new
    // first layer.
    EXPECT_EQ(c.m_Count, r);
    EXPECT_EQ(c.m_After, pScreen->GetFirstLayer()) << (c.m_bUp ? "+" : "-") << c.m_Count;
  }
}

TEST_F(ScreenTest, ElapsedTimeIsTheGapBetweenTheLastTwoUpdates) {
  BaseScreen* pScreen = PushBaseScreen();
  ASSERT_NE(nullptr, pScreen);
  pScreen->EnterAt(XVector3{5.0f, -6.0f, 0.0f});
  struct Step {
    uint32_t m_Time;
    uint32_t m_Elapsed;
  } steps[] = {{1000, 0}, {1016, 16}, {1100, 84}, {1100, 0}};
  for (const Step& s : steps) {
    // The update returns 16 whatever the gap was, so the return value must not be taken for the
    // elapsed time.
    EXPECT_EQ(16, pScreen->LogicUpdate(s.m_Time));
    EXPECT_EQ(s.m_Elapsed, pScreen->GetElapsedTime()) << s.m_Time;
    EXPECT_EQ(s.m_Time, pScreen->GetLastUpdateTime());
  }
  // Without land the root window sits at the enter position.
  EXPECT_EQ(5.0f, pScreen->GetRootWindow()->RelativePosition().x);
  EXPECT_EQ(-6.0f, pScreen->GetRootWindow()->RelativePosition().y);
}

TEST_F(ScreenTest, HeightSpansTheMeasuredWindowsOnly) {
  BaseScreen* pScreen = PushBaseScreen();
  ASSERT_NE(nullptr, pScreen);
  BaseWindow* pRoot = pScreen->GetRootWindow();
  ZymPtr<UnmeasuredWindow> pOut(ZymCreate<UnmeasuredWindow>());
  pOut->SetSize(XVector2f{10.0f, 1000.0f});
  pRoot->AddChildWindow(pOut.Get());
  // The only child is 1000 high but opts out of measuring. A root window with nothing to measure
  // gives this negative value, while a screen without a root window gives 0, as checked further
  // down.
  EXPECT_EQ(-20000.0f, pScreen->GetHeight()) << "nothing measured";

  BaseWindow* pHigh = AddWindow(pScreen, "high");
  pHigh->SetRelativePosition(XVector3{0.0f, 50.0f, 0.0f});
  pHigh->SetSize(XVector2f{10.0f, 20.0f});
  BaseWindow* pLow = AddWindow(pScreen, "low");
  pLow->SetRelativePosition(XVector3{0.0f, -30.0f, 0.0f});
  pLow->SetSize(XVector2f{10.0f, 10.0f});
  // A grandchild does not count: only the root window's children.
  BaseWindow* pDeep = AddTo(pLow, "deep");
  pDeep->SetRelativePosition(XVector3{0.0f, -500.0f, 0.0f});
  // From -35 to 60.
  EXPECT_EQ(95.0f, pScreen->GetHeight());

  // A screen that is created but not initialised has no root window, yet it already counts as the
  // manager's active screen.
  ZymPtr<BaseScreen> pBare(ZymCreate<BaseScreen>());
  EXPECT_EQ(0.0f, pBare->GetHeight()) << "no root window";
  // A screen that goes while it is the current one leaves no stale pointer.
  EXPECT_EQ(pBare.Get(), m_pManager->GetActiveScreen());
  // This gives up the reference that keeps the screen alive; the manager must then forget it by
  // itself, since no pop takes place.
  pBare = nullptr;
  EXPECT_EQ(nullptr, m_pManager->GetActiveScreen());
}

TEST_F(ScreenTest, OnLandTheRootSitsAtTheStageProjectionRaisedByHalfTheHeight) {
  BaseScreen* pScreen = PushBaseScreen();
  ASSERT_NE(nullptr, pScreen);
  BaseWindow* p = AddWindow(pScreen, "w");
  p->SetSize(XVector2f{10.0f, 40.0f});
  pScreen->SetUseLand(true);
  pScreen->EnterAt(XVector3{12.0f, 30.0f, 214.0f});
  // The root window is placed during the update, so land use and the enter position have to be set
  // before it.
  pScreen->LogicUpdate(16);
  // Without an application the world point is its own HUD point.
  const XVector3 at = pScreen->GetRootWindow()->RelativePosition();
  EXPECT_EQ(12.0f - FrontendMan::c_vStageCentre.x, at.x);
  // The single window is 40 high and centred on the root, so half the height adds 20 to y; x gets
  // no such shift.
  EXPECT_EQ(30.0f - FrontendMan::c_vStageCentre.y + 20.0f, at.y);
}

TEST_F(ScreenTest, CreateScreenAsSetsTheScreenUpBeforeItInitialisesAndHangsItUnderTheFrontEnd) {
  // Cleared first, so that the 1 expected at the end can only come from making the screen.
  m_pTaskMan->m_bTreeChanged = 0;
  std::vector<BaseScreen*> setUp;
  // Starts as true, so the false expected below must have been written by the set-up step.
  bool bRootAtSetUp = true;
  BaseScreen::CreateScreenAs<BlankUtilityScreen>(CLSID_BlankUtilityScreen, [&](BlankUtilityScreen& screen) {
    setUp.push_back(&screen);
    bRootAtSetUp = screen.GetRootWindow() != nullptr;
  });
  ASSERT_EQ(1u, setUp.size());
  EXPECT_FALSE(bRootAtSetUp) << "the set-up runs before Initialize builds the root window";
  EXPECT_NE(nullptr, setUp[0]->GetRootWindow());
  EXPECT_EQ(std::vector<const ZymClass*>{&BlankUtilityScreen::c_class}, LiveScreens());
  EXPECT_EQ(static_cast<TaskObject*>(setUp[0]), m_pManager->GetFirstChild());
  EXPECT_EQ(1, m_pTaskMan->m_bTreeChanged);
}

TEST_F(ScreenTest, AClassIdentifierThatMakesNoScreenOfTheAskedClassMakesNothing) {
  static constexpr _GUID kUnregistered = {0x5E1F0C2A, 0x93B7, 0x4D06, {0x8A, 0x41, 0x27, 0xC9, 0x0B, 0x6E, 0xD3, 0x15}};
  struct Case {
    const char* pWhat;
    const _GUID* pClassId;
    bool bTyped;
    const char* pLine;
  };
  // There are two ways to fail: the identifier is not registered, or it names a class that is not
  // the one asked for or derived from it. The untyped call asks for a BaseScreen, which is why its
  // messages name that class.
  const Case cases[] = {
      {"unregistered, typed", &kUnregistered, true,
       "A screen could not be made as BlankUtilityScreen: its class is not registered"},
      {"unregistered, untyped", &kUnregistered, false,
       "A screen could not be made as BaseScreen: its class is not registered"},
      {"a base screen asked for as a blank one", &CLSID_BaseScreen, true,
       "A screen could not be made as BlankUtilityScreen: its class identifier names a BaseScreen"},
      {"a window asked for as a screen", &CLSID_BaseWindow, false,
       "A screen could not be made as BaseScreen: its class identifier names a BaseWindow"},
  };
  for (const Case& c : cases) {
    m_pTaskMan->m_bTreeChanged = 0;
    int setUps = 0;
    const std::string log = vistest::Logged([&] {
      if (c.bTyped) {
        BaseScreen::CreateScreenAs<BlankUtilityScreen>(*c.pClassId, [&](BlankUtilityScreen&) { ++setUps; });
      } else {
        BaseScreen::CreateScreen(*c.pClassId);
      }
    });
    // The set-up step must not run on an object of the wrong class, and neither the task tree nor
    // its changed flag may show a trace of the attempt.
    EXPECT_EQ(0, setUps) << c.pWhat;
    EXPECT_TRUE(LiveScreens().empty()) << c.pWhat;
    EXPECT_EQ(0, m_pTaskMan->m_bTreeChanged) << c.pWhat;
    EXPECT_NE(std::string::npos, log.find(c.pLine)) << c.pWhat << "\n" << log;
  }
}

TEST_F(ScreenTest, AScreenDescriptorKeepsItsOwnValuesAndGivesThemToEveryScreenItBuilds) {
  struct SetUpCall {
    std::string text;
    uint32_t number;
    bool bRootAtSetUp;
  };
  std::vector<SetUpCall> calls;
  XString text("seven");
  // The values after the set-up step are kept in the descriptor and handed to the step after the
  // screen, in the same order.
  BaseScreen::PushDescriptor(NewScreenDescriptor<BlankUtilityScreen>(
      "Blank With Values",
      [&calls](BlankUtilityScreen& screen, const XString& kept, uint32_t number) {
        calls.push_back({kept.c_str(), number, screen.GetRootWindow() != nullptr});
      },
      text, 7u));
  // The first screen was built during the push, before this change. Only the second build, after
  // the pop below, shows that the descriptor holds its own copy.
  text = "changed after the push";
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("seven", calls[0].text);
  EXPECT_EQ(7u, calls[0].number);
  EXPECT_FALSE(calls[0].bRootAtSetUp) << "the values are given before Initialize";
  ASSERT_EQ(1, m_pManager->GetStackSize());
  EXPECT_STREQ("Blank With Values", m_pManager->GetStackEntry(0)->GetName());
  EXPECT_FALSE(m_pManager->GetStackEntry(0)->GetForceTransition());
  EXPECT_TRUE(m_pManager->GetStackEntry(0)->GetKeepLand());
  EXPECT_EQ(std::vector<const ZymClass*>{&BlankUtilityScreen::c_class}, LiveScreens());

  // Coming back down the stack builds a new screen from the kept copies.
  PushBaseScreen();
  ASSERT_NE(nullptr, m_pManager->GetActiveScreen());
  // Popping the plain screen uncovers the blank one's descriptor, which runs the set-up step a
  // second time on a new screen.
  m_pManager->GetActiveScreen()->PopScreen();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("seven", calls[1].text);
  EXPECT_EQ(7u, calls[1].number);
  EXPECT_FALSE(calls[1].bRootAtSetUp);
  EXPECT_EQ(std::vector<const ZymClass*>{&BlankUtilityScreen::c_class}, LiveScreens());
}

TEST_F(ScreenTest, AScreenDescriptorRunsItsLeaveStepOnceWhenItLeavesTheStack) {
  int lowerSetUps = 0;
  std::vector<uint32_t> lowerLeaves;
  int upperLeaves = 0;
  // The kept value 5 goes to both the set-up and the leave step. The steps hold references to the
  // counters of this test, so both descriptors are popped before it ends; a leave step run later
  // would write to locals that are gone.
  BaseScreen::PushDescriptor(NewLeavingScreenDescriptor<BlankUtilityScreen>(
      "Lower", [&lowerSetUps](BlankUtilityScreen&, uint32_t) { ++lowerSetUps; },
      [&lowerLeaves](uint32_t kept) { lowerLeaves.push_back(kept); }, 5u));
  BaseScreen::PushDescriptor(NewLeavingScreenDescriptor<BaseScreen>(
      "Upper", [](BaseScreen&) {}, [&upperLeaves] { ++upperLeaves; }));
  EXPECT_EQ(1, lowerSetUps);
  EXPECT_EQ(0, upperLeaves) << "a descriptor under another stays on the stack";
  EXPECT_TRUE(lowerLeaves.empty());
  EXPECT_EQ(std::vector<const ZymClass*>{&BaseScreen::c_class}, LiveScreens());

  ASSERT_NE(nullptr, m_pManager->GetActiveScreen());
  m_pManager->GetActiveScreen()->PopScreen();
  EXPECT_EQ(1, upperLeaves) << "a leave step that takes no values";
  EXPECT_EQ(2, lowerSetUps) << "the lower screen is built again";
  EXPECT_TRUE(lowerLeaves.empty()) << "building the screen again is no leave";

  ASSERT_NE(nullptr, m_pManager->GetActiveScreen());
  m_pManager->GetActiveScreen()->PopScreen();
  // Comparing the whole list checks both that the step ran once and that it was given the kept
  // value.
  EXPECT_EQ(std::vector<uint32_t>{5u}, lowerLeaves);
  EXPECT_EQ(1, upperLeaves);
  EXPECT_EQ(0, m_pManager->GetStackSize());
}

}  // namespace
