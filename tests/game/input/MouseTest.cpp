/*
 * Tests how Mouse turns pointer movement into cursor changes on front-end windows. Plain
 * rectangles stand in for the windows, and the fake interfaces answer from them and from one
 * shared world, where they also log cursor events and sounds. A step moves the pointer, updates
 * the translator and then updates Mouse; the test then compares the logs, the focus and the last
 * position. The world is rebuilt for each test, so nothing logged carries over.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "XApp/InputService.h"
#include "XApp/MessagePool.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XBase/ZymPtr.h"
#include "core/GameOptionFlags.h"
#include "flow/api/GameFlowFallback.h"
#include "frontend/api/FrontEndFallback.h"
#include "frontend/api/WindowsFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/Mouse.h"
#include "input/RawInputTranslator.h"
#include "sound/api/SoundServiceFallback.h"
#include "widgets/api/AlertsFallback.h"

namespace {

// A front-end window: a rectangle in front-end units.
struct Win {
  // The order is left, bottom, right, top, with y growing upwards.
  Win(const char* pName, float left, float bottom, float right, float top)
      : name(pName), x0(left), y0(bottom), x1(right), y1(top) {}
  std::string name;
  float x0, y0, x1, y1;
  bool selectable = true;
  bool modal = false;
  // Kept apart from the world's focus, so a test can make the two disagree.
  bool cursorOver = false;
  Win* parent = nullptr;
  std::vector<Win*> children;
};

// The casts only carry the pointer through the interfaces; the fakes turn it back into a Win
// before reading it. Null stays null, which is how a missing parent or root is passed on.
BaseWindow* B(Win* w) { return reinterpret_cast<BaseWindow*>(w); }
Win* W(BaseWindow* b) { return reinterpret_cast<Win*>(b); }

// Children are appended, so the order of the Adopt calls is the sibling order that the window
// search sees. Only pointers are linked; no ownership passes.
void Adopt(Win& parent, Win& child) {
  child.parent = &parent;
  parent.children.push_back(&child);
}

// The defaults describe a state in which hovering works: a front end with an active screen, no
// alert, and a game flow that answers 5. A test changes just the part it is about.
struct MouseWorld {
  bool bFrontend = true;
  bool bActiveScreen = true;
  bool bAlert = false;
  bool bGameFlow = true;
  uint32_t state = 5;
  bool bMouseDirty = false;
  Win* screenRoot = nullptr;
  Win* alertRoot = nullptr;
  Win* focus = nullptr;
  std::vector<std::string> events;
  std::vector<uint32_t> sounds;
};
MouseWorld g_MouseWorld;

// The front end's screens and windows, and the window that refuses the
// cursor.
class MouseFrontEnd : public FrontEndFallback, public WindowsFallback, public AlertsFallback {
 public:
  bool bRefuseCursor = false;
  bool HasFrontendMan() override { return g_MouseWorld.bFrontend; }
  bool HasActiveScreen() override { return g_MouseWorld.bActiveScreen; }
  bool IsAlertOnScreen() override { return g_MouseWorld.bAlert; }
  // Reading the flag clears it, so one change counts for a single query.
  bool IsMouseDirty() override {
    bool b = g_MouseWorld.bMouseDirty;
    g_MouseWorld.bMouseDirty = false;
    return b;
  }
  BaseWindow* GetActiveScreenRoot() override { return B(g_MouseWorld.screenRoot); }
  BaseWindow* GetAlertRoot() override { return B(g_MouseWorld.alertRoot); }
  BaseWindow* GetFocusedWindow() override { return B(g_MouseWorld.focus); }
  BaseWindow* GetFirstChild(BaseWindow* p) override { return W(p)->children.empty() ? nullptr : B(W(p)->children[0]); }
  BaseWindow* GetNextSibling(BaseWindow* p) override {
    Win* w = W(p);
    if (!w->parent) return nullptr;
    auto& siblings = w->parent->children;
    // Comparing i + 1 with the size leaves out the last child, which has no next sibling, and
    // cannot wrap around on an empty list.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
      if (siblings[i] == w) return B(siblings[i + 1]);
    return nullptr;
  }
  BaseWindow* GetParent(BaseWindow* p) override { return B(W(p)->parent); }
  bool IsSelectable(BaseWindow* p) override { return W(p)->selectable; }
  // The left and bottom edges belong to the window, the right and top ones do not. At x = 200 the
  // point is in B and not in A, so neighbours never share an edge.
  bool IsUnder(BaseWindow* p, const XVector3& v) override {
    Win* w = W(p);
    return v.x >= w->x0 && v.x < w->x1 && v.y >= w->y0 && v.y < w->y1;
  }
  bool IsModal(BaseWindow* p) override { return W(p)->modal; }
  bool HasCursorOver(BaseWindow* p) override { return W(p)->cursorOver; }
  void OnCursorOut(BaseWindow* p) override {
    W(p)->cursorOver = false;
    g_MouseWorld.events.push_back("out:" + W(p)->name);
  }
  // The call is logged before the refusal is checked, so a refusing window still shows an "over"
  // event while its flag and the focus stay as they were.
  void OnCursorOver(BaseWindow* p) override {
    g_MouseWorld.events.push_back("over:" + W(p)->name);
    if (bRefuseCursor) return;
    W(p)->cursorOver = true;
    g_MouseWorld.focus = W(p);
  }
};

class MouseFlow : public GameFlowFallback {
 public:
  bool GetState(uint32_t& state) override {
    state = g_MouseWorld.state;
    return g_MouseWorld.bGameFlow;
  }
};

class MouseSound : public SoundServiceFallback {
 public:
  void PlayFrontendSound(uint32_t index) override { g_MouseWorld.sounds.push_back(index); }
};

class MouseTest : public inputtest::InputFixture {
 protected:
  // The screen: root (not selectable) with a panel holding A and B side by
  // side, and C below them.
  Win root{"root", -100, 0, 600, 320};
  Win panel{"panel", 0, 200, 400, 300};
  Win a{"A", 0, 200, 200, 300};
  Win b{"B", 200, 200, 400, 300};
  Win c{"C", 0, 50, 400, 150};

  void SetUp() override {
    InputFixture::SetUp();
    g_MouseWorld = MouseWorld();
    // The pool comes before the service, whose messages are taken from it.
    m_Pool.Initialize(4096);
    m_pService = ZymCreate<InputService>();
    root.selectable = false;
    panel.selectable = false;
    Adopt(root, panel);
    Adopt(panel, a);
    Adopt(panel, b);
    Adopt(root, c);
    g_MouseWorld.screenRoot = &root;
    // Focus and flag both name A, so each test starts from a consistent cursor.
    g_MouseWorld.focus = &a;
    a.cursorOver = true;
    m_pTranslator = ZymCreate<RawInputTranslator>();
    TaskBirthMessage birth(1);
    ASSERT_EQ(m_pTranslator->HandleMessage(&birth), ZYM_OK);
    m_pMouse = ZymCreate<Mouse>();
    ASSERT_EQ(m_pMouse->HandleMessage(&birth), ZYM_OK);
  }
  // Mouse gets its death message before the translator, the reverse of the births. The pointers
  // are dropped here, while the pool and the fakes still exist. The location option is a global
  // and would otherwise stay on for later tests.
  void TearDown() override {
    TaskDeathMessage death;
    m_pMouse->HandleMessage(&death);
    m_pTranslator->HandleMessage(&death);
    m_pMouse = nullptr;
    m_pTranslator = nullptr;
    m_pService = nullptr;
    g_bShowMouseLocation = false;
    InputFixture::TearDown();
  }
  // The pointer to a front-end position, then one logic step of both.
  void Step(float x, float y) {
    // The translator must run before Mouse, because Mouse takes its position from the translator's
    // last update.
    inputtest::PointAt(x, y);
    m_pTranslator->LogicUpdate(0);
    EXPECT_EQ(m_pMouse->LogicUpdate(0), 16);
  }
  // Empties the logs only; the focus and the windows' cursor flags stay.
  void Clear() {
    g_MouseWorld.events.clear();
    g_MouseWorld.sounds.clear();
  }

  MouseFrontEnd m_FrontEnd;
  MouseFlow m_Flow;
  MouseSound m_Sound;
  // Declared after the fakes, so these are destroyed before the objects they point at.
  ScopedGameInterface<IFrontEnd> m_UseFrontEnd{g_FrontEnd, &m_FrontEnd};
  ScopedGameInterface<IWindows> m_UseWindows{g_Windows, &m_FrontEnd};
  ScopedGameInterface<IAlerts> m_UseAlerts{g_Alerts, &m_FrontEnd};
  ScopedGameInterface<IGameFlow> m_UseFlow{g_Flow, &m_Flow};
  ScopedGameInterface<ISoundService> m_UseSound{g_Sound, &m_Sound};
  MessagePool m_Pool;
  ZymPtr<InputService> m_pService;
  ZymPtr<RawInputTranslator> m_pTranslator;
  ZymPtr<Mouse> m_pMouse;
};

TEST_F(MouseTest, FindWindowUnderPrefersDeeperAndEarlierWindows) {
  auto Find = [&](float x, float y) {
    Win* w = W(Mouse::FindWindowUnder(XVector3{x, y, 0}, B(&root)));
    return w ? w->name : std::string("none");
  };
  EXPECT_EQ(Find(50, 250), "A");
  EXPECT_EQ(Find(250, 250), "B");
  EXPECT_EQ(Find(100, 100), "C");
  EXPECT_EQ(Find(500, 250), "none");  // only the unselectable root is there
  // Overlapping siblings: the earlier child wins; a selectable parent loses
  // to its child.
  b.x0 = 100;
  // x = 150 now lies in both A (0 to 200) and B (100 to 400).
  EXPECT_EQ(Find(150, 250), "A");
  panel.selectable = true;
  EXPECT_EQ(Find(150, 250), "A");
  EXPECT_EQ(Find(450, 250), "none");
  // The panel now reaches past B, which ends at 400, so at x = 450 no child is hit and the panel
  // itself is the answer.
  panel.x1 = 500;
  EXPECT_EQ(Find(450, 250), "panel");
  EXPECT_EQ(Mouse::FindWindowUnder(XVector3{0, 0, 0}, nullptr), nullptr);
}

TEST_F(MouseTest, ThePointerTakesTheCursorWhenItMoves) {
  Step(50, 250);  // onto A, which has the cursor and says so: nothing
  EXPECT_TRUE(g_MouseWorld.events.empty());
  Step(250, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:A", "over:B"}));
  EXPECT_EQ(g_MouseWorld.sounds, std::vector<uint32_t>{0});
  EXPECT_EQ(g_MouseWorld.focus, &b);
  // The pad moves the cursor to C; the resting pointer does not take it back.
  Clear();
  // The cursor is moved by hand, without front-end calls, so the log stays empty unless Mouse
  // acts.
  b.cursorOver = false;
  g_MouseWorld.focus = &c;
  c.cursorOver = true;
  Step(250, 250);
  EXPECT_TRUE(g_MouseWorld.events.empty());
  // A front-end mouse change counts as a move.
  g_MouseWorld.bMouseDirty = true;
  Step(250, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:C", "over:B"}));
  // Moving within B after that: B has the cursor and says so.
  Clear();
  Step(260, 250);
  EXPECT_TRUE(g_MouseWorld.events.empty());
  // An empty area leaves the cursor on the last window.
  Step(500, 250);
  EXPECT_TRUE(g_MouseWorld.events.empty());
  EXPECT_EQ(g_MouseWorld.focus, &b);
  EXPECT_EQ(m_pMouse->GetLastPosition().x, m_pTranslator->GetMouseLocation().x);
}

TEST_F(MouseTest, TheWindowWithTheCursorThatDoesNotFeelItGetsOutAndOverSilently) {
  // A keeps the focus but no longer has its flag. The focus is A before and after the two calls,
  // hence no sound.
  a.cursorOver = false;
  Step(50, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:A", "over:A"}));
  EXPECT_TRUE(g_MouseWorld.sounds.empty());
}

TEST_F(MouseTest, NoSoundWhenTheFocusDoesNotChange) {
  // A window that refuses the cursor.
  m_FrontEnd.bRefuseCursor = true;
  // B refuses, so the focus is still A: the sound follows a change of focus, not the "over" call.
  Step(250, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:A", "over:B"}));
  EXPECT_TRUE(g_MouseWorld.sounds.empty());
}

TEST_F(MouseTest, NoHoverWhileLoadingOrWithoutAScreen) {
  struct Case {
    uint32_t state;
    bool bGameFlow, bFrontend, bActive;
  };
  // In turn: two states that block hovering, a game flow that gives no state, and no front-end
  // manager.
  const Case cases[] = {{2, true, true, true}, {4, true, true, true}, {5, false, true, true}, {5, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    g_MouseWorld.state = c.state;
    g_MouseWorld.bGameFlow = c.bGameFlow;
    g_MouseWorld.bFrontend = c.bFrontend;
    Step(250, 250);
    EXPECT_TRUE(g_MouseWorld.events.empty());
    // The last position is not taken either.
    EXPECT_EQ(m_pMouse->GetLastPosition().x, 0.0f);
  }
  g_MouseWorld.state = 5;
  g_MouseWorld.bGameFlow = true;
  g_MouseWorld.bFrontend = true;
  g_MouseWorld.bActiveScreen = false;
  Step(250, 250);
  EXPECT_TRUE(g_MouseWorld.events.empty());
  // Without an active screen the position is taken all the same. That uses up the move, so the
  // same place gives no hover once the screen is back.
  EXPECT_NE(m_pMouse->GetLastPosition().x, 0.0f);
  // The screen shows again, the pointer has not moved: nothing.
  g_MouseWorld.bActiveScreen = true;
  Step(250, 250);
  EXPECT_TRUE(g_MouseWorld.events.empty());
}

TEST_F(MouseTest, AModalBoxHoldsThePointer) {
  // A modal box holding C and a window D inside a modal C.
  Win box{"box", 0, 0, 500, 180};
  Win d{"D", 300, 50, 400, 150};
  box.selectable = false;
  box.modal = true;
  c.modal = true;
  c.x1 = 200;
  // Takes C, the last child adopted in SetUp, off the root, so that it hangs under the box alone.
  root.children.pop_back();
  Adopt(root, box);
  Adopt(box, c);
  Adopt(box, d);
  g_MouseWorld.focus = &c;
  c.cursorOver = true;
  a.cursorOver = false;
  Step(250, 250);  // B lies outside the outermost modal window
  EXPECT_TRUE(g_MouseWorld.events.empty());
  // D is a sibling of the modal C, not its child. It can be reached only because the search starts
  // from the box, the outermost modal window above the focus.
  Step(350, 100);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:C", "over:D"}));
}

TEST_F(MouseTest, AnAlertIsTheScreen) {
  Win alert{"alert", -100, 0, 600, 320};
  Win ok{"OK", 200, 200, 400, 300};
  Adopt(alert, ok);
  g_MouseWorld.alertRoot = &alert;
  g_MouseWorld.bAlert = true;
  // With no active screen, the hover can only come from the alert's own tree. The focus is still
  // A, so A gets the "out" although it is not part of that tree.
  g_MouseWorld.bActiveScreen = false;
  Step(250, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:A", "over:OK"}));
}

TEST_F(MouseTest, TheLocationOptionWithoutARenderManagerLeavesTheHoverAlone) {
  g_bShowMouseLocation = true;
  Step(250, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:A", "over:B"}));
  EXPECT_EQ(m_pMouse->GetLastPosition().x, m_pTranslator->GetMouseLocation().x);
}

}  // namespace
