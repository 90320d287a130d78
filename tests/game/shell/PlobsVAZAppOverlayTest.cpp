// The performance overlay's bracket tree and drawing, and the front-end
// grid, captured line by line.
#include <gtest/gtest.h>
#include <vector>

#include "ShellTestSupport.h"
#include "core/GameOptionFlags.h"
#include "shell/PlobsVAZApp.h"

namespace {

// Records the overlay lines the application asks for and checks them against hand-worked
// positions. The subclass stores each line in m_lines in drawing order, so the tests find a line
// by its index. A fixture installs a clock the tests set by hand, which makes bracket times exact,
// and it puts the shared overlay switches back afterwards. The tests cover bracket nesting, when
// brackets are recorded, the option that flips the overlay, and the front-end grid.
struct Line {
  XVector3 m_from, m_to;
  XColor4ub m_colour;
};

// The override stores the line and does not call the base method, so a test can draw without going
// through the base class's line drawing.
class OverlayApp : public PlobsVAZApp {
 public:
  std::vector<Line> m_lines;

 protected:
  void DrawOverlayLine(const XVector3& from, const XVector3& to, const XColor4ub& colour) override {
    m_lines.push_back(Line{from, to, colour});
  }
};

// Clock reading in milliseconds. It moves when a test assigns it, so a frame run without touching
// it sees no time pass.
uint64_t g_Now = 0;
uint64_t TestClock() { return g_Now; }

bool SameColour(const XColor4ub& a, const XColor4ub& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class OverlayTest : public testing::Test {
 protected:
  void SetUp() override {
    shelltest::StartShell();
    g_bShowPerfInfo = true;
    PlobsVAZApp::SetPerfClock(&TestClock);
  }
  // The switches and the clock are shared by the whole program, so they are reset here to keep one
  // test from changing the next.
  void TearDown() override {
    g_bShowPerfInfo = false;
    g_bShowFEGrid = false;
    PlobsVAZApp::SetPerfClock(nullptr);
  }
  OverlayApp m_App;
};

TEST_F(OverlayTest, BracketsNestAndATwentyMillisecondFrameSpansTwoFrames) {
  // Root 1000..1020 ms, a child 1005..1010 with a child of its own
  // 1006..1008, and a second child 1012..1013.
  g_Now = 1000;
  m_App.StartPerfBracket(cWhite, "Frame update");
  g_Now = 1005;
  m_App.StartPerfBracket(cRed, "logic");
  g_Now = 1006;
  m_App.StartPerfBracket(cCyan, "inner");
  g_Now = 1008;
  m_App.EndPerfBracket();
  g_Now = 1010;
  m_App.EndPerfBracket();
  g_Now = 1012;
  m_App.StartPerfBracket(cGreen, "graphic");
  g_Now = 1013;
  m_App.EndPerfBracket();
  g_Now = 1020;
  m_App.EndPerfBracket();

  const PerfBracketInfo* pRoot = m_App.GetPerfRoot();
  ASSERT_NE(pRoot, nullptr);
  ASSERT_NE(pRoot->m_pFirstChild, nullptr);
  EXPECT_STREQ(pRoot->m_pFirstChild->m_Name.c_str(), "logic");
  ASSERT_NE(pRoot->m_pFirstChild->m_pFirstChild, nullptr);
  EXPECT_STREQ(pRoot->m_pFirstChild->m_pFirstChild->m_Name.c_str(), "inner");
  ASSERT_NE(pRoot->m_pFirstChild->m_pNextSibling, nullptr);
  EXPECT_STREQ(pRoot->m_pFirstChild->m_pNextSibling->m_Name.c_str(), "graphic");
  EXPECT_EQ(pRoot->m_pFirstChild->m_pNextSibling->m_pParent, pRoot);

  m_App.RenderPerfInfo();
  // The clock counts milliseconds and durations are in microseconds: 1000 to 1020 gives 20000.
  EXPECT_EQ(pRoot->m_uDuration, 20000u);
  EXPECT_EQ(pRoot->m_pFirstChild->m_uDuration, 5000u);
  EXPECT_EQ(pRoot->m_pFirstChild->m_pFirstChild->m_uDuration, 2000u);

  // F = 20000 / 16666 + 1 = 2 frames, a span of 33332 us over 272 units:
  // 34 ticks (0 to 33000 us), 3 frame marks, two lines per bracket.
  const float scale = 272.0f / 33332.0f;
  // Stops the test on a wrong count, because the loops below index straight into m_lines: 0 to 33
  // ticks, 34 to 36 frame marks, 37 to 44 brackets.
  ASSERT_EQ(m_App.m_lines.size(), 34u + 3u + 8u);
  for (size_t i = 0; i < 34; ++i) {
    const Line& l = m_App.m_lines[i];
    EXPECT_EQ(l.m_from.x, 10.0f);
    EXPECT_EQ(l.m_to.x, 11.0f);
    EXPECT_NEAR(l.m_from.y, i * 1000 * scale, 1e-3);
    EXPECT_TRUE(SameColour(l.m_colour, cWhite));
  }
  for (size_t k = 0; k < 3; ++k) {
    const Line& l = m_App.m_lines[34 + k];
    EXPECT_EQ(l.m_from.x, 10.0f);
    EXPECT_EQ(l.m_to.x, 6.0f);
    // One frame is 16666 of the 33332 us, half of the 272 units, so the marks fall at 0, 136 and
    // 272.
    EXPECT_NEAR(l.m_from.y, k * 136.0f, 1e-3);
  }
  // Depth first: root, logic, inner, graphic.
  struct Bar {
    float m_x, m_start, m_end;
    XColor4ub m_colour;
  };
  const Bar bars[] = {
      {10, 0, 20000, cWhite}, {14, 5000, 10000, cRed}, {18, 6000, 8000, cCyan}, {14, 12000, 13000, cGreen}};
  // Each bracket takes two entries, its bar and then a short tick at its start. Each level of
  // nesting moves x by 4: root 10, logic 14, inner 18, and graphic back at 14.
  for (size_t b = 0; b < 4; ++b) {
    const Line& bar = m_App.m_lines[37 + 2 * b];
    const Line& tick = m_App.m_lines[38 + 2 * b];
    EXPECT_EQ(bar.m_from.x, bars[b].m_x) << b;
    EXPECT_EQ(bar.m_to.x, bars[b].m_x) << b;
    EXPECT_NEAR(bar.m_from.y, bars[b].m_start * scale, 1e-3) << b;
    EXPECT_NEAR(bar.m_to.y, bars[b].m_end * scale, 1e-3) << b;
    EXPECT_EQ(tick.m_from.x, bars[b].m_x) << b;
    EXPECT_EQ(tick.m_to.x, bars[b].m_x + 2) << b;
    EXPECT_NEAR(tick.m_to.y, bars[b].m_start * scale, 1e-3) << b;
    EXPECT_TRUE(SameColour(bar.m_colour, bars[b].m_colour)) << b;
  }
  m_App.ClearPerfBrackets();
  EXPECT_EQ(m_App.GetPerfRoot(), nullptr);
}

TEST_F(OverlayTest, NothingIsRecordedWhileTheOverlayIsHiddenOrTheApplicationStopped) {
  g_bShowPerfInfo = false;
  m_App.StartPerfBracket(cWhite, "Frame update");
  EXPECT_EQ(m_App.GetPerfRoot(), nullptr);
  m_App.RenderPerfInfo();
  EXPECT_TRUE(m_App.m_lines.empty());
  // Shown again first, so that Quit is what keeps the next bracket from being recorded.
  g_bShowPerfInfo = true;
  m_App.Quit();
  m_App.StartPerfBracket(cWhite, "Frame update");
  EXPECT_EQ(m_App.GetPerfRoot(), nullptr);
}

TEST_F(OverlayTest, TheShowPerfInfoOptionFlipsTheOverlayAtTheEndOfAFrame) {
  g_bShowPerfInfo = false;
  EXPECT_TRUE(HandleGameOption("/SHOWPERFINFO", nullptr));
  m_App.UpdateScene(16);
  EXPECT_TRUE(g_bShowPerfInfo);
  EXPECT_FALSE(g_bPendingPerfInfoChange);
  // A frame with the overlay shown draws its one bracket and forgets it.
  m_App.m_lines.clear();
  // The test clock stands still here, so the frame's bracket has no length, yet lines are still
  // drawn.
  m_App.UpdateScene(16);
  EXPECT_FALSE(m_App.m_lines.empty());
  EXPECT_EQ(m_App.GetPerfRoot(), nullptr);
  EXPECT_TRUE(HandleGameOption("/showperfinfo", nullptr));
  m_App.UpdateScene(16);
  EXPECT_FALSE(g_bShowPerfInfo);
}

TEST_F(OverlayTest, FrontEndGridAt1024x768) {
  g_bShowPerfInfo = false;
  m_App.ComputeViews(1024, 768);
  // Front end x -16 to 496, y -32 to 352: x from -10 to 490 and y from -30
  // to 350 in steps of 10, five lines each.
  m_App.DrawFrontendGrid();
  // 51 x positions and 39 y positions with five lines each give 255 vertical lines followed by 195
  // horizontal ones.
  ASSERT_EQ(m_App.m_lines.size(), 51u * 5 + 39u * 5);
  int blue = 0;
  for (size_t i = 0; i < m_App.m_lines.size(); ++i) {
    const Line& l = m_App.m_lines[i];
    const bool vertical = i < 255;
    const float at = vertical ? l.m_from.x : l.m_from.y;
    if (vertical) {
      EXPECT_EQ(l.m_to.x, at);
      EXPECT_NEAR(l.m_from.y, -32.0f, 1e-4);
      EXPECT_NEAR(l.m_to.y, 352.0f, 1e-4);
    } else {
      EXPECT_EQ(l.m_to.y, at);
      EXPECT_NEAR(l.m_from.x, -16.0f, 1e-4);
      EXPECT_NEAR(l.m_to.x, 496.0f, 1e-4);
    }
    const float edge = vertical ? 480.0f : 320.0f;
    if (at == 0.0f || at == edge) {
      EXPECT_TRUE(SameColour(l.m_colour, cBlue)) << at;
      ++blue;
    } else if ((int)at % 10 == 0) {
      // Lines on a multiple of ten are red and those between are green: -10 is red, -8 to -2
      // green, and 0 blue because the edge test comes first.
      EXPECT_TRUE(SameColour(l.m_colour, cRed)) << at;
    } else {
      EXPECT_TRUE(SameColour(l.m_colour, cGreen)) << at;
    }
  }
  EXPECT_EQ(blue, 4);
  EXPECT_EQ(m_App.m_lines.front().m_from.x, -10.0f);
  EXPECT_EQ(m_App.m_lines[254].m_from.x, 498.0f);
}

}  // namespace
