/*
 * Checks the message boxes that PopUp lays out and draws, then the windows that carry one as a
 * dialog. The base fixture loads the frame sheet and the wipe mesh, creates pop-ups under one
 * owner window and kills them through the task manager. The window tests push a screen and send
 * button presses; a press queues its callback, and Drain has to run before m_Recorder shows it.
 * PopUp::m_CurrentLevel is static and shared by the open pop-ups, so the fixture resets it at both
 * ends.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Xrm/XMeshInstance.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "game/frontend/TextTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "visuals/BaseMesh.h"
#include "widgets/MenusService.h"
#include "widgets/PopUp.h"
#include "widgets/PopupConfirmWindow.h"
#include "widgets/PopupWindow.h"
#include "widgets/api/IMenus.h"

namespace popuptest {

constexpr float kNear = 1e-4f;

// Pop-ups over the monospaced "Font" (one unit per character at scale 1),
// the framed boxes' sheet and a "MenuWipes" mesh with two wipe clips but no
// "MenuLocator" node.
class PopUpTest : public texttest::TextFixture {
 protected:
  void SetUp() override {
    texttest::TextFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so the failure has to
    // be looked up here before more is built on it.
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    ZymPtr<XSpriteSetDescriptor> pSheet = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pSheet.Get()}});
    LoadMesh("MenuWipes", {{"WipeA", 0.5f}, {"WipeB", 0.5f}});
    m_pOwner = MakeTop("Owner");
  }
  void TearDown() override {
    // A raw pointer that holds no reference, so it is dropped before the base teardown can leave
    // it dangling.
    m_pOwner = nullptr;
    texttest::TextFixture::TearDown();
    // Runs after the base teardown, so that whatever the teardown does to the count cannot carry
    // over into the next test.
    PopUp::m_CurrentLevel = 0;
  }

  // ASSERT cannot be used in a function that returns a value, so a failed creation is recorded
  // here and the null pointer goes back; a caller that must stop asserts on it. The returned
  // ZymPtr keeps the object usable after Kill, which the level test relies on.
  ZymPtr<PopUp> Make(const char* pKey, uint32_t rows, TextJustificationEnum justification = kTextJustification_Centre,
                     XVector3 position = {0.0f, 0.0f, 0.0f}) {
    ZymPtr<PopUp> p = PopUp::Create(position, pKey, m_pOwner, justification, rows);
    EXPECT_TRUE(p);
    return p;
  }
  // Killing the pop-up also runs its clean-up, which gives its levels back. The caller's own
  // reference stays.
  void Kill(PopUp* p) { m_pTaskMan->KillChild(m_pOwner, p); }

  BaseWindow* m_pOwner = nullptr;
};

// A pop-up takes two levels: its box goes into scene 33 plus its level and its lines into the
// scene after that. At level 0 these are 33 and 34, at level 2 they are 35 and 36, so the two
// pop-ups share no scene. m_CurrentLevel holds the next free level, hence 4 with both open.
TEST_F(PopUpTest, StackedPopUpsTakeLevelsInTurnAndGiveThemBack) {
  ZymPtr<PopUp> pLower = Make("Lower", 1);
  ZymPtr<PopUp> pUpper = Make("Upper", 1);
  ASSERT_TRUE(pLower && pUpper);
  EXPECT_EQ(0, pLower->GetLevel());
  EXPECT_EQ(2, pUpper->GetLevel());
  EXPECT_EQ(4, PopUp::m_CurrentLevel);
  ASSERT_TRUE(pLower->GetBox() && pUpper->GetBox());
  EXPECT_EQ(33, pLower->GetBox()->GetScene());
  EXPECT_EQ(35, pUpper->GetBox()->GetScene());
  ASSERT_TRUE(pLower->GetLine(0) && pUpper->GetLine(0));
  EXPECT_EQ(34, pLower->GetLine(0)->GetSceneIndex());
  EXPECT_EQ(36, pUpper->GetLine(0)->GetSceneIndex());
  Kill(pUpper.Get());
  EXPECT_EQ(2, PopUp::m_CurrentLevel);
  Kill(pLower.Get());
  EXPECT_EQ(0, PopUp::m_CurrentLevel);
  // Cleaning up more often than initialising never goes below 0.
  pLower->CleanUp();
  EXPECT_EQ(0, PopUp::m_CurrentLevel);
  // One is less than the two levels a pop-up gives back, so a plain subtraction would pass 0.
  PopUp::m_CurrentLevel = 1;
  pLower->CleanUp();
  EXPECT_EQ(0, PopUp::m_CurrentLevel);
}

// The room kept free is 20 plus 35 for each row. With one row the box is 15 + 23 + 55 = 93 high
// and its centre lies at 50 - 27.5 = 22.5, which puts the top edge at 69. With no row (58 high,
// centre 40) or two rows (128 high, centre 5) the top is 69 as well: more rows extend the box
// downwards.
TEST_F(PopUpTest, ButtonRowsAreKeptBelowTheTextAndTheBoxSitsHalfThemLower) {
  // "Hello" at size 15 is 75 wide; one line is 15 high.
  struct Case {
    uint32_t rows;
    float reserved;
  } cases[] = {{0, 20.0f}, {1, 55.0f}, {2, 90.0f}};
  for (const Case& c : cases) {
    ZymPtr<PopUp> p = Make("Hello", c.rows, kTextJustification_Centre, XVector3{100.0f, 50.0f, 2.0f});
    ASSERT_TRUE(p && p->GetBox());
    const float height = 15.0f + 23.0f + c.reserved;
    EXPECT_EQ(1u, p->GetNumLines());
    EXPECT_NEAR(75.0f, p->GetBoxWidth(), kNear) << c.rows;
    // The frame adds 33 to the text's width, 75 + 33 = 108, as it adds 23 to its height.
    EXPECT_NEAR(108.0f, p->GetFrameWidth(), kNear);
    EXPECT_NEAR(108.0f, p->GetBox()->GetWidth(), kNear);
    EXPECT_NEAR(height, p->GetBox()->GetHeight(), kNear) << c.rows;
    EXPECT_NEAR(50.0f - c.reserved / 2.0f, p->GetBox()->GetPosition().y, kNear) << c.rows;
    EXPECT_NEAR(100.0f, p->GetBox()->GetPosition().x, kNear);
    // The line's centre: 1.5 lines below the box's top edge.
    const XVector3 line = p->GetLinePosition(0);
    // Line positions count from the box's centre, not from the owner: with one row, 93 / 2 - 22.5
    // = 24, whatever y the box has.
    EXPECT_NEAR(height / 2.0f - 22.5f, line.y, kNear) << c.rows;
    // The rows kept free under the text block and its frame.
    EXPECT_NEAR(c.reserved, p->GetBox()->GetHeight() - p->GetTextHeight() - 23.0f, kNear) << c.rows;
    Kill(p.Get());
  }
}

// "Hello" is 75 wide, so its edges lie 37.5 from the middle. Left and right lines are placed 3
// inside their edge, at -34.5 and 34.5, and centred ones at 0.
TEST_F(PopUpTest, LinesAreJustifiedWithinTheBoxWidthAndTheMinimumWidthHolds) {
  struct Case {
    TextJustificationEnum justification;
    float x;
  } cases[] = {{kTextJustification_Left, -37.5f + 3.0f},
               {kTextJustification_Right, 37.5f - 3.0f},
               {kTextJustification_Centre, 0.0f}};
  for (const Case& c : cases) {
    ZymPtr<PopUp> p = Make("Hello", 1, c.justification);
    ASSERT_TRUE(p && p->GetLine(0));
    EXPECT_NEAR(c.x, p->GetLinePosition(0).x, kNear) << (int)c.justification;
    EXPECT_EQ(c.justification, p->GetLine(0)->GetJustification());
    Kill(p.Get());
  }
  ZymPtr<PopUp> p = Make("Hello", 1);
  p->SetMinWidth(200.0f);
  // Setting the width just marks the layout as changed. The GetNumLines call that follows lays the
  // text out again and clears the mark, so it has to stand between the two checks.
  EXPECT_TRUE(p->IsLayoutChanged());
  EXPECT_EQ(1u, p->GetNumLines());
  EXPECT_FALSE(p->IsLayoutChanged());
  EXPECT_NEAR(200.0f, p->GetBoxWidth(), kNear);
  // The minimum applies to the text's width and the frame comes on top: 200 + 33 = 233.
  EXPECT_NEAR(233.0f, p->GetBox()->GetWidth(), kNear);
}

// Text without an entry in the loaded table is shown as it is, which is what lets the other tests
// pass plain words such as "Hello" as keys.
TEST_F(PopUpTest, TextIsTranslatedOrShownAsItsKeyAndCutToFifteenLines) {
  LoadTexts({{"Alert.Known", "Known text"}});
  ZymPtr<PopUp> pKnown = Make("Alert.Known", 1);
  ZymPtr<PopUp> pUnknown = Make("Alert.Unknown", 1);
  ASSERT_TRUE(pKnown && pUnknown);
  EXPECT_EQ("Known text", texttest::Shown(pKnown->GetLine(0)));
  EXPECT_EQ("Alert.Unknown", texttest::Shown(pUnknown->GetLine(0)));

  std::string many;
  // The doubled backslash puts a backslash and an n into the text, not a line feed; the pop-up
  // breaks its lines at that pair.
  for (int i = 0; i < 20; ++i) many += "L" + std::to_string(i) + "\\n";
  ZymPtr<PopUp> pMany = Make(many.c_str(), 1);
  ASSERT_TRUE(pMany);
  EXPECT_EQ(PopUp::kMaxLines, pMany->GetNumLines());
  // Index 14 is the fifteenth line, so the cut keeps the start of the text and drops L15 and what
  // follows.
  EXPECT_EQ("L14", texttest::Shown(pMany->GetLine(14)));
  EXPECT_NEAR(15.0f * 15.0f, pMany->GetTextHeight(), kNear);
  // Lines step down by the text size.
  EXPECT_NEAR(15.0f, pMany->GetLinePosition(3).y - pMany->GetLinePosition(4).y, kNear);
  // Outside the lines in use there is no position.
  EXPECT_NEAR(0.0f, pMany->GetLinePosition(15).y, kNear);
}

// The GraphicUpdate that finds a changed layout lays the text out and clears the mark but keeps
// the box hidden; the next one shows it. A new text size sets the mark again, so a box already on
// screen disappears for the frame at 32.
TEST_F(PopUpTest, AChangedLayoutKeepsTheBoxHiddenForOneFrame) {
  ZymPtr<PopUp> p = Make("Hello", 1);
  ASSERT_TRUE(p && p->GetBox());
  EXPECT_FALSE(p->GetBox()->IsVisible());
  p->Show();
  EXPECT_TRUE(p->IsLayoutChanged());
  p->GraphicUpdate(0);
  EXPECT_FALSE(p->GetBox()->IsVisible());
  EXPECT_FALSE(p->IsLayoutChanged());
  p->GraphicUpdate(16);
  EXPECT_TRUE(p->GetBox()->IsVisible());
  EXPECT_TRUE(p->GetLine(0)->GetVisibility());
  p->SetTextSize(20.0f);
  p->GraphicUpdate(32);
  EXPECT_FALSE(p->GetBox()->IsVisible());
  // The new layout is ready although the box is hidden: five characters at size 20 are 100 wide.
  EXPECT_NEAR(100.0f, p->GetBoxWidth(), kNear);
  p->Hide();
  // With the layout settled at 32, this frame would show the box again had Hide not come before
  // it.
  p->GraphicUpdate(48);
  EXPECT_FALSE(p->GetBox()->IsVisible());
  EXPECT_FALSE(p->GetLine(0)->GetVisibility());
}

// More than 1000 must have passed since the last wipe: at 1200 the gap from 200 is exactly 1000
// and nothing plays, at 1201 it does. A refused call must leave the stored time alone, or the one
// at 900 would put off the wipe at 1201. The first wipe plays at 200, although the clock has not
// yet reached 1000.
TEST_F(PopUpTest, AWipePlaysAtMostOncePerSecondOfGameTime) {
  ZymPtr<PopUp> p = Make("Hello", 1);
  ASSERT_TRUE(p && p->GetWipeMesh());
  struct Step {
    uint32_t clock;
    uint32_t lastWipe;
  } steps[] = {{200, 200}, {900, 200}, {1200, 200}, {1201, 1201}, {2000, 1201}, {5000, 5000}};
  for (const Step& s : steps) {
    // PlayIn takes the time from the task manager's clock, so the test sets that clock instead of
    // waiting.
    m_pTaskMan->m_uGameClock = s.clock;
    p->PlayIn();
    EXPECT_EQ(s.lastWipe, p->GetLastWipeTime()) << s.clock;
  }
}

// ---- Pop-up windows --------------------------------------------------------------

class PopupWindowTest : public PopUpTest {
 protected:
  void SetUp() override {
    PopUpTest::SetUp();
    if (HasFatalFailure()) return;
    m_pManager->InGame();
  }
  BaseScreen* PushScreen() {
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
    return m_pManager->GetActiveScreen();
  }
  // The two bindings leave different marks in m_Recorder, "a" for accept and "b" for back, so a
  // test can tell which one ran.
  ZymPtr<FrontEndCallback> Accept() { return FE::Bind(&wintest::Recorder::OnA, &m_Recorder); }
  ZymPtr<FrontEndCallback> Back() { return FE::Bind(&wintest::Recorder::OnB, &m_Recorder); }
};

TEST_F(PopupWindowTest, AShownDialogIgnoresBackAndAcceptsWithCrossOrStart) {
  BaseScreen* pScreen = PushScreen();
  ASSERT_NE(nullptr, pScreen);
  BaseWindow* pRoot = pScreen->GetRootWindow();
  for (int press = 0; press < 2; ++press) {
    m_Recorder.m_Runs.clear();
    BaseWindow* pButton = AddTo(pRoot, "Button");
    // The button must have the cursor before the dialog opens, because that is the focus the
    // dialog gives back when it closes.
    pScreen->SetCursor(pButton);
    ZymPtr<PopupWindow> p = PopupWindow::Show("Dialog", "Hello", pRoot, Accept(), Back(), true);
    ASSERT_TRUE(p && p->GetPopUp());
    EXPECT_FALSE(p->IsBackEnabled());
    EXPECT_TRUE(p->IsVisible());
    EXPECT_EQ(p.Get(), Focused());
    p->OnCircle();
    p->OnSelect();
    // Without this Drain the empty recorder would prove nothing, as a callback could still be
    // waiting in the queue.
    Drain();
    EXPECT_TRUE(m_Recorder.m_Runs.empty());
    EXPECT_TRUE(p->IsVisible());
    if (press == 0) {
      p->OnCross();
    } else {
      p->OnStart();
    }
    Drain();
    EXPECT_EQ(std::vector<std::string>{"a"}, m_Recorder.m_Runs) << press;
    // Closed: out of the root window, and the cursor is back on the button
    // that had it before the dialog opened.
    EXPECT_EQ(std::vector<std::string>{"Button"}, Children(pRoot)) << press;
    EXPECT_EQ(pButton, Focused()) << press;
    // The window has closed but p still holds the object, so it can be asked whether its pop-up
    // has gone.
    EXPECT_EQ(nullptr, p->GetPopUp());
    EXPECT_EQ(0, PopUp::m_CurrentLevel);
    // The next pass adds a button of its own, and a leftover one would break its check on the
    // root's children.
    pRoot->RemoveChildWindow(pButton);
  }
}

TEST_F(PopupWindowTest, ACreatedDialogTakesBackAndClosesByIdentifier) {
  BaseScreen* pScreen = PushScreen();
  ASSERT_NE(nullptr, pScreen);
  BaseWindow* pRoot = pScreen->GetRootWindow();
  ZymPtr<PopupWindow> p = PopupWindow::Create("Dialog", XVector3{10.0f, 20.0f, 0.0f}, "Hello", pRoot);
  ASSERT_TRUE(p && p->GetPopUp());
  EXPECT_FALSE(p->IsSelectable());
  EXPECT_TRUE(p->IsBackEnabled());
  // One row of buttons keeps 55 free, so the box sits 27.5 below the given y of 20, at -7.5.
  EXPECT_NEAR(20.0f - 27.5f, p->GetPopUp()->GetBox()->GetPosition().y, kNear);
  p->SetCallbackOnCircle(Back());
  p->OnCircle();
  Drain();
  EXPECT_EQ(std::vector<std::string>{"b"}, m_Recorder.m_Runs);
  // Without a previous focus a press only hides the window.
  EXPECT_EQ(std::vector<std::string>{"Dialog"}, Children(pRoot));
  p->Show();
  EXPECT_TRUE(p->IsVisible());
  p->GraphicUpdate(0);
  EXPECT_TRUE(p->GetPopUp()->IsVisible());
  // Another identifier closes nothing; the window's own closes it.
  PopupWindow::Close("Other", pScreen, nullptr);
  EXPECT_EQ(std::vector<std::string>{"Dialog"}, Children(pRoot));
  PopupWindow::Close("Dialog", pScreen, nullptr);
  EXPECT_TRUE(Children(pRoot).empty());
  EXPECT_EQ(0, PopUp::m_CurrentLevel);
}

// The owner here is a bare task and not a window, so the dialog becomes its child task. Close is
// given the window itself along with its identifier, and the two levels it took come back. Null
// callbacks are accepted by Show.
TEST_F(PopupWindowTest, ABriefingDialogUnderATaskIsKilledByItsOwner) {
  ZymPtr<TaskObject> pOwner = ZymCreate<TaskObject>();
  m_pTaskMan->AddChild(m_pRoot.Get(), pOwner.Get());
  ZymPtr<PopupWindow> p = PopupWindow::Show("BriefingBox", "Hello", pOwner.Get(), nullptr, nullptr, true);
  ASSERT_TRUE(p);
  EXPECT_EQ(p.Get(), pOwner->GetFirstChild());
  EXPECT_EQ(2, PopUp::m_CurrentLevel);
  PopupWindow::Close("BriefingBox", pOwner.Get(), p.Get());
  EXPECT_EQ(nullptr, pOwner->GetFirstChild());
  EXPECT_EQ(0, PopUp::m_CurrentLevel);
}

}  // namespace popuptest

namespace popuptest {

// The front end reads the count of open pop-up windows through the menus
// (the pointer shows in full while any is open): a window counts from its
// set-up to its clean-up, also while only hidden.
TEST_F(PopupWindowTest, OpenDialogsAreCountedUntilTheyGo) {
  g_Menus.Register(&MenusService::Instance());
  // The destructor also runs when an ASSERT leaves the test early. Being declared before the
  // windows' pointers, it is destroyed after them, so the menus stay registered while those are
  // released.
  struct Unregister {
    ~Unregister() { g_Menus.Register(nullptr); }
  } unregister;
  BaseScreen* pScreen = PushScreen();
  ASSERT_NE(nullptr, pScreen);
  BaseWindow* pRoot = pScreen->GetRootWindow();
  // The count is kept in a static, so the checks compare with its value at the start rather than
  // with 0.
  const uint32_t before = g_Menus->GetNumActivePopUps();
  ZymPtr<PopupWindow> pFirst = PopupWindow::Create("First", XVector3{0.0f, 0.0f, 0.0f}, "Hello", pRoot);
  ASSERT_TRUE(pFirst);
  EXPECT_EQ(before + 1, g_Menus->GetNumActivePopUps());
  ZymPtr<PopupWindow> pSecond = PopupWindow::Show("Second", "Hello", pRoot, Accept(), Back(), true);
  ASSERT_TRUE(pSecond);
  EXPECT_EQ(before + 2, g_Menus->GetNumActivePopUps());
  // A press without a previous focus only hides the first one.
  pFirst->SetCallbackOnCircle(Back());
  pFirst->OnCircle();
  Drain();
  EXPECT_FALSE(pFirst->IsVisible());
  EXPECT_EQ(before + 2, g_Menus->GetNumActivePopUps());
  PopupWindow::Close("Second", pScreen, nullptr);
  EXPECT_EQ(before + 1, g_Menus->GetNumActivePopUps());
  PopupWindow::Close("First", pScreen, nullptr);
  EXPECT_EQ(before, g_Menus->GetNumActivePopUps());
  // A window cleaned up twice counts down once.
  pFirst->CleanUp();
  EXPECT_EQ(before, PopupWindow::c_nNumActive);
}

// The confirm window's pointer stands beside the child window with the
// cursor and follows it after each direction key, which still queues its
// callback.
TEST_F(PopupWindowTest, TheConfirmWindowsPointerFollowsTheLitChild) {
  LoadMesh("pointer", {{"pointerloop", 1.0f}});
  BaseScreen* pScreen = PushScreen();
  ASSERT_NE(nullptr, pScreen);
  // The object is created by class ID and arrives as a bare IUnknown. A failed creation skips the
  // conversion and ends as a null p for the ASSERT to report.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_PopupConfirmWindow);
  ZymPtr<PopupConfirmWindow> p(pObject ? ZymFromPrimaryInterface<PopupConfirmWindow>(pObject.Get()) : nullptr);
  ASSERT_TRUE(p);
  p->SetIdentifier("Confirm");
  pScreen->GetRootWindow()->AddChildWindow(p.Get());
  ASSERT_NE(nullptr, p->GetPopUp());
  ASSERT_NE(nullptr, p->GetPointer());
  // Borrowed from the pointer object, which Close drops, so pMesh must not be used after that
  // call.
  XMeshInstance* pMesh = p->GetPointer()->m_pMesh.Get();
  ASSERT_NE(nullptr, pMesh);
  EXPECT_TRUE(pMesh->GetVisibility());
  EXPECT_EQ(50.0f, pMesh->GetScale().x);
  EXPECT_EQ(50.0f, pMesh->GetScale().y);

  // The pointer stands at the child's x plus half its width plus 10: 40 + 25 + 10 = 75 for "No"
  // and -40 + 15 + 10 = -15 for "Yes". Widths and depths differ, so a pointer set from the wrong
  // child fails the check.
  struct Child {
    const char* pName;
    XVector3 at;
    float width;
  } children[] = {{"Yes", {-40.0f, -20.0f, 0.0f}, 30.0f}, {"No", {40.0f, -20.0f, 1.0f}, 50.0f}};
  std::vector<BaseWindow*> windows;
  for (const Child& c : children) {
    BaseWindow* pChild = AddTo(p.Get(), c.pName);
    pChild->SetRelativePosition(c.at);
    pChild->SetSize(XVector2f{c.width, 20.0f});
    windows.push_back(pChild);
  }
  p->SetCallbackOnRight(Accept());
  p->SetCallbackOnLeft(Back());
  struct Step {
    void (PopupConfirmWindow::*press)();
    uint32_t lit;
    const char* run;
  } steps[] = {{&PopupConfirmWindow::OnRight, 1, "a"}, {&PopupConfirmWindow::OnLeft, 0, "b"}};
  for (const Step& s : steps) {
    m_Recorder.m_Runs.clear();
    // The test lights the child by hand before the press, so the key handler has to look up which
    // child has the cursor and move the pointer there.
    for (uint32_t i = 0; i < windows.size(); ++i) windows[i]->AcceptInput(i == s.lit);
    (p.Get()->*s.press)();
    Drain();
    EXPECT_EQ(std::vector<std::string>{s.run}, m_Recorder.m_Runs);
    const Child& c = children[s.lit];
    EXPECT_NEAR(c.at.x + c.width / 2.0f + 10.0f, pMesh->GetPosition().x, kNear) << c.pName;
    EXPECT_NEAR(c.at.y, pMesh->GetPosition().y, kNear) << c.pName;
    EXPECT_NEAR(c.at.z, pMesh->GetPosition().z, kNear) << c.pName;
  }
  p->Close();
  EXPECT_EQ(nullptr, p->GetPointer());
}

}  // namespace popuptest
