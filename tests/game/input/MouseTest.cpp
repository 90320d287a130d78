#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XBase/ZymPtr.h"
#include "input/InputHooks.h"
#include "input/Mouse.h"
#include "input/RawInputTranslator.h"

namespace {

// A front-end window: a rectangle in front-end units.
struct Win {
  Win(const char* pName, float left, float bottom, float right, float top)
      : name(pName), x0(left), y0(bottom), x1(right), y1(top) {}
  std::string name;
  float x0, y0, x1, y1;
  bool selectable = true;
  bool modal = false;
  bool cursorOver = false;
  Win* parent = nullptr;
  std::vector<Win*> children;
};

BaseWindow* B(Win* w) { return reinterpret_cast<BaseWindow*>(w); }
Win* W(BaseWindow* b) { return reinterpret_cast<Win*>(b); }

void Adopt(Win& parent, Win& child) {
  child.parent = &parent;
  parent.children.push_back(&child);
}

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
  float px = 0, py = 0;
  bool bShowLocation = false;
  int cleared = 0;
  std::vector<std::pair<XVector3, XVector3>> lines;
};
MouseWorld g_MouseWorld;

void InstallMouseWorld() {
  g_MouseWorld = MouseWorld();
  g_InputHooks.HasFrontendMan = [] { return g_MouseWorld.bFrontend; };
  g_InputHooks.HasActiveScreen = [] { return g_MouseWorld.bActiveScreen; };
  g_InputHooks.IsAlertOnScreen = [] { return g_MouseWorld.bAlert; };
  g_InputHooks.GetGameFlowState = [](uint32_t& s) {
    s = g_MouseWorld.state;
    return g_MouseWorld.bGameFlow;
  };
  g_InputHooks.IsMouseDirty = [] {
    bool b = g_MouseWorld.bMouseDirty;
    g_MouseWorld.bMouseDirty = false;
    return b;
  };
  g_InputHooks.GetActiveScreenRoot = [] { return B(g_MouseWorld.screenRoot); };
  g_InputHooks.GetAlertRoot = [] { return B(g_MouseWorld.alertRoot); };
  g_InputHooks.GetFocusedWindow = [] { return B(g_MouseWorld.focus); };
  g_InputHooks.GetFirstChild = [](BaseWindow* p) { return W(p)->children.empty() ? nullptr : B(W(p)->children[0]); };
  g_InputHooks.GetNextSibling = [](BaseWindow* p) -> BaseWindow* {
    Win* w = W(p);
    if (!w->parent) return nullptr;
    auto& siblings = w->parent->children;
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
      if (siblings[i] == w) return B(siblings[i + 1]);
    return nullptr;
  };
  g_InputHooks.GetParent = [](BaseWindow* p) { return B(W(p)->parent); };
  g_InputHooks.IsSelectable = [](BaseWindow* p) { return W(p)->selectable; };
  g_InputHooks.IsUnder = [](BaseWindow* p, const XVector3& v) {
    Win* w = W(p);
    return v.x >= w->x0 && v.x < w->x1 && v.y >= w->y0 && v.y < w->y1;
  };
  g_InputHooks.IsModal = [](BaseWindow* p) { return W(p)->modal; };
  g_InputHooks.HasCursorOver = [](BaseWindow* p) { return W(p)->cursorOver; };
  g_InputHooks.OnCursorOut = [](BaseWindow* p) {
    W(p)->cursorOver = false;
    g_MouseWorld.events.push_back("out:" + W(p)->name);
  };
  g_InputHooks.OnCursorOver = [](BaseWindow* p) {
    W(p)->cursorOver = true;
    g_MouseWorld.focus = W(p);
    g_MouseWorld.events.push_back("over:" + W(p)->name);
  };
  g_InputHooks.PlayFrontendSound = [](uint32_t i) { g_MouseWorld.sounds.push_back(i); };
  // A 700 x 320 window: one pixel per front-end unit.
  g_InputHooks.GetMouseWindowPosition = [](float& px, float& py, float& w, float& h) {
    px = g_MouseWorld.px;
    py = g_MouseWorld.py;
    w = 700;
    h = 320;
    return true;
  };
  g_InputHooks.IsShowMouseLocation = [] { return g_MouseWorld.bShowLocation; };
  g_InputHooks.ClearDebugLines = [] { ++g_MouseWorld.cleared; };
  g_InputHooks.DrawDebugLine = [](uint32_t scene, const XVector3& a, const XVector3& b, uint8_t r, uint8_t g,
                                  uint8_t bl, bool bLast) {
    EXPECT_EQ(scene, 21u);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(bl, 0);
    EXPECT_TRUE(bLast);
    g_MouseWorld.lines.push_back({a, b});
  };
}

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
    InstallMouseWorld();
    root.selectable = false;
    panel.selectable = false;
    Adopt(root, panel);
    Adopt(panel, a);
    Adopt(panel, b);
    Adopt(root, c);
    g_MouseWorld.screenRoot = &root;
    g_MouseWorld.focus = &a;
    a.cursorOver = true;
    m_pTranslator = ZymCreate<RawInputTranslator>();
    TaskBirthMessage birth(1);
    ASSERT_EQ(m_pTranslator->HandleMessage(&birth), ZYM_OK);
    m_pMouse = ZymCreate<Mouse>();
    ASSERT_EQ(m_pMouse->HandleMessage(&birth), ZYM_OK);
  }
  void TearDown() override {
    TaskDeathMessage death;
    m_pMouse->HandleMessage(&death);
    m_pTranslator->HandleMessage(&death);
    m_pMouse = nullptr;
    m_pTranslator = nullptr;
    InputFixture::TearDown();
  }
  // The pointer to a front-end position, then one logic step of both.
  void Step(float x, float y) {
    g_MouseWorld.px = x + 100;
    g_MouseWorld.py = 320 - y;
    m_pTranslator->LogicUpdate(0);
    EXPECT_EQ(m_pMouse->LogicUpdate(0), 16);
  }
  void Clear() {
    g_MouseWorld.events.clear();
    g_MouseWorld.sounds.clear();
  }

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
  EXPECT_EQ(Find(150, 250), "A");
  panel.selectable = true;
  EXPECT_EQ(Find(150, 250), "A");
  EXPECT_EQ(Find(450, 250), "none");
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
  a.cursorOver = false;
  Step(50, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:A", "over:A"}));
  EXPECT_TRUE(g_MouseWorld.sounds.empty());
}

TEST_F(MouseTest, NoSoundWhenTheFocusDoesNotChange) {
  // A window that refuses the cursor.
  g_InputHooks.OnCursorOver = [](BaseWindow* p) { g_MouseWorld.events.push_back("over:" + W(p)->name); };
  Step(250, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:A", "over:B"}));
  EXPECT_TRUE(g_MouseWorld.sounds.empty());
}

TEST_F(MouseTest, NoHoverWhileLoadingOrWithoutAScreen) {
  struct Case {
    uint32_t state;
    bool bGameFlow, bFrontend, bActive;
  };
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
  root.children.pop_back();
  Adopt(root, box);
  Adopt(box, c);
  Adopt(box, d);
  g_MouseWorld.focus = &c;
  c.cursorOver = true;
  a.cursorOver = false;
  Step(250, 250);  // B lies outside the outermost modal window
  EXPECT_TRUE(g_MouseWorld.events.empty());
  Step(350, 100);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:C", "over:D"}));
}

TEST_F(MouseTest, AnAlertIsTheScreen) {
  Win alert{"alert", -100, 0, 600, 320};
  Win ok{"OK", 200, 200, 400, 300};
  Adopt(alert, ok);
  g_MouseWorld.alertRoot = &alert;
  g_MouseWorld.bAlert = true;
  g_MouseWorld.bActiveScreen = false;
  Step(250, 250);
  EXPECT_EQ(g_MouseWorld.events, (std::vector<std::string>{"out:A", "over:OK"}));
}

TEST_F(MouseTest, TheLocationOptionDrawsACross) {
  Step(250, 250);
  EXPECT_TRUE(g_MouseWorld.lines.empty());
  g_MouseWorld.bShowLocation = true;
  Step(250, 250);
  const XVector3 p = m_pTranslator->GetMouseLocation();
  EXPECT_EQ(g_MouseWorld.cleared, 1);
  ASSERT_EQ(g_MouseWorld.lines.size(), 2u);
  EXPECT_EQ(g_MouseWorld.lines[0].first.x, p.x - 10);
  EXPECT_EQ(g_MouseWorld.lines[0].second.x, p.x + 10);
  EXPECT_EQ(g_MouseWorld.lines[0].first.y, p.y);
  EXPECT_EQ(g_MouseWorld.lines[1].first.y, p.y - 10);
  EXPECT_EQ(g_MouseWorld.lines[1].second.y, p.y + 10);
  EXPECT_EQ(g_MouseWorld.lines[1].first.x, p.x);
}

}  // namespace
