// The cover grid: which window pixels a grid of opaque cells hides, checked
// pixel by pixel against the cells' own geometry (a pixel left out must lie
// a pixel inside opaque cells, every other pixel of the set's bounds is
// drawn exactly once); that covers hold only between the start of a
// display list and its source; the limits on rectangles and bad grids; and,
// read back from a real (headless) context, that a covered set drawn in
// rectangles and then painted over by the cells leaves the pixels its whole
// draw leaves, while the pixels under the cells are not drawn at all.
#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "OglTestSupport.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XDisplayList.h"
#include "XS/XMatrixEntry.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XS/XShape.h"
#include "XS/XTriangleSet.h"
#include "XSOGLES/XOglCoverGrid.h"
#include "XSOGLES/XOglCoveredRows.h"

// Named, not anonymous: the unit's tests are compiled together.
namespace covergridtest {

using ogltest::Owned;
using Grid = XOglCoverGrid::Grid;
using Rect = XOglCoverGrid::Rect;

// Column-major matrices: the identity, and OpenGL's orthographic
// projection of (0, 0) - (64, 48), depths -10 to 10, as the draw fixture
// sets it up: a unit is a pixel.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kWindowOrtho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 48, 0, 0, 0, 0, -2.0f / 20, 0, -1, -1, 0, 1};
const int32_t kViewport[4] = {0, 0, 64, 48};

XMatrix4 MatrixOf(const float* p) {
  XMatrix4 m;
  std::memcpy(&m.m11, p, sizeof(float) * 16);
  return m;
}

// A display list of a projection, a model-view and the source, with the
// source's grid and its opaque cells (row by row from the top, '#' opaque).
struct Scene {
  Owned<XProjectionMatrixEntry> projection;
  Owned<XMatrixEntry> modelView;
  Owned<XShape> source;
  Owned<XDisplayList> list;
  Grid grid;
  std::vector<std::string> cells;

  Scene(const Grid& g, std::vector<std::string> c, const float* pModelView = kIdentity) : grid(g), cells(std::move(c)) {
    projection->SetMatrix(MatrixOf(kWindowOrtho));
    modelView->SetMatrix(MatrixOf(pModelView));
    void** p = list->GetChildren().Edit(3);
    p[0] = projection.p;
    p[1] = modelView.p;
    p[2] = source.p;
    EXPECT_TRUE(XOglCoverGrid::SetSource(source.p, grid, &Opaque, this));
  }
  ~Scene() { XOglCoverGrid::ClearSource(source.p); }
  static bool Opaque(void* pUser, uint32_t column, uint32_t row) {
    const Scene* s = static_cast<const Scene*>(pUser);
    return row < s->cells.size() && column < s->cells[row].size() && s->cells[row][column] == '#';
  }
  // Whether the point lies in an opaque cell (model-view the identity).
  bool InOpaque(double x, double y) const {
    const double c = std::floor((x - grid.left) / grid.cellWidth);
    const double r = std::floor((grid.top - y) / grid.cellHeight);
    if (c < 0 || r < 0 || c >= grid.columns || r >= grid.rows) return false;
    return Opaque(const_cast<Scene*>(this), (uint32_t)c, (uint32_t)r);
  }
  // Whether every point within a pixel of the pixel's centre lies in
  // opaque cells.
  bool SurelyHidden(int x, int y) const {
    const double offsets[] = {-0.49, -0.25, 0.0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.49};
    for (double dx : offsets)
      for (double dy : offsets)
        if (!InOpaque(x + dx, y + dy)) return false;
    return true;
  }
};

// How many of the rectangles hold each pixel of the viewport.
std::vector<int> Coverage(const Rect* pRects, int32_t n) {
  std::vector<int> count(64 * 48, 0);
  for (int32_t i = 0; i < n; ++i)
    for (int y = pRects[i].y; y < pRects[i].y + pRects[i].height; ++y)
      for (int x = pRects[i].x; x < pRects[i].x + pRects[i].width; ++x)
        if (x >= 0 && x < 64 && y >= 0 && y < 48) ++count[(size_t)y * 64 + (size_t)x];
  return count;
}

// A set of two triangles over the box (x0, y0) - (x1, y1), shaded corner
// by corner.
struct Quad {
  Owned<XCoord3fSet> coords;
  Owned<XColor4ubSet> colours;
  Owned<XTriangleSet> set;
  Quad(float x0, float y0, float x1, float y1, std::vector<XColor4ub> c) {
    drawtest::Fill(coords->GetCoord(), {XCoord3f{x0, y0, 0}, XCoord3f{x1, y0, 0}, XCoord3f{x1, y1, 0},
                                        XCoord3f{x0, y0, 0}, XCoord3f{x1, y1, 0}, XCoord3f{x0, y1, 0}});
    if (c.size() == 1) c = std::vector<XColor4ub>(6, c[0]);
    drawtest::Fill(colours->GetColor(), c);
    set->SetCoordSet(coords.p);
    set->SetColorSet(colours.p);
    set->SetPrimitiveCount(2);
  }
};

const std::vector<XColor4ub> kShaded = {XColor4ub{250, 10, 40, 200}, XColor4ub{20, 240, 60, 255},
                                        XColor4ub{30, 50, 230, 255}, XColor4ub{250, 10, 40, 200},
                                        XColor4ub{30, 50, 230, 255}, XColor4ub{200, 200, 20, 90}};

TEST(OglCoverGrid, ADrawLeavesOutOnlyPixelsWellInsideOpaqueCellsAndFillsTheRestOnce) {
  ogltest::StartEngine();
  const struct {
    const char* what;
    Grid grid;
    std::vector<std::string> cells;
    // The set's box.
    float x0, y0, x1, y1;
  } cases[] = {
      {"ground below a ragged top",
       {2.3f, 40.6f, 9.7f, 8.2f, 6, 5},
       {"......", "..#...", "#.####", "######", "######"},
       -5,
       -5,
       70,
       55},
      {"a cave and a lone cell",
       {-3.5f, 47.5f, 11.0f, 12.0f, 7, 4},
       {"...#...", "#######", "##..###", "#######"},
       -5,
       -5,
       70,
       55},
      {"cells wider than the window", {-100, 100, 300, 70.25f, 1, 2}, {".", "#"}, -5, -5, 70, 55},
      {"a set over part of the window",
       {2.3f, 40.6f, 9.7f, 8.2f, 6, 5},
       {"......", "..#...", "#.####", "######", "######"},
       10.5f,
       3.2f,
       40.7f,
       20.9f},
      {"cells narrower than the margins",
       {0, 48, 1.5f, 1.5f, 40, 32},
       std::vector<std::string>(32, std::string(40, '#')),
       -5,
       -5,
       70,
       55},
  };
  for (const auto& c : cases) {
    Scene scene(c.grid, c.cells);
    Quad quad(c.x0, c.y0, c.x1, c.y1, kShaded);
    ASSERT_TRUE(XOglCoverGrid::Cover(quad.set.p)) << c.what;
    XOglCoverGrid::StartList(scene.list.p);
    ASSERT_TRUE(XOglCoverGrid::IsActive()) << c.what;
    Rect rects[XOglCoverGrid::kMaxRects];
    const int32_t n = XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects);
    ASSERT_GE(n, 0) << c.what;
    ASSERT_LE(n, (int32_t)XOglCoverGrid::kMaxRects) << c.what;
    const std::vector<int> count = Coverage(rects, n);
    int hidden = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const int k = count[(size_t)y * 64 + (size_t)x];
        ASSERT_LE(k, 1) << c.what << " at " << x << ", " << y;
        // Inside the set's box (with a pixel to spare), a pixel left out
        // is one the cells surely paint.
        const bool bInBox = x + 1 >= c.x0 && x <= c.x1 && y + 1 >= c.y0 && y <= c.y1;
        if (k == 0 && bInBox) {
          ASSERT_TRUE(scene.SurelyHidden(x, y)) << c.what << " at " << x << ", " << y;
          ++hidden;
        }
      }
    EXPECT_GT(hidden, 0) << c.what;
    XOglCoverGrid::EndList();
    EXPECT_EQ(XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects), -1) << c.what;
    XOglCoverGrid::Uncover(quad.set.p);
  }
}

TEST(OglCoverGrid, CoversHoldFromTheListsStartUntilTheSourceIsReached) {
  ogltest::StartEngine();
  // Opaque from below the window up to y = 36, across it and beyond.
  Scene scene({-8, 60, 20, 12, 4, 6}, {"....", "....", "####", "####", "####", "####"});
  Quad quad(-5, -5, 70, 55, kShaded);
  Rect rects[XOglCoverGrid::kMaxRects];
  // Not named: drawn as is.
  XOglCoverGrid::StartList(scene.list.p);
  EXPECT_EQ(XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects), -1);
  ASSERT_TRUE(XOglCoverGrid::Cover(quad.set.p));
  EXPECT_TRUE(XOglCoverGrid::IsCovered(quad.set.p));
  // Rows 0 to 34 hidden (the cells reach y = 36, less the margin of a
  // pixel from the centres): the rows above are drawn, in one rectangle.
  ASSERT_EQ(XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects), 1);
  EXPECT_EQ(rects[0].x, 0);
  EXPECT_EQ(rects[0].y, 35);
  EXPECT_EQ(rects[0].width, 64);
  EXPECT_EQ(rects[0].height, 13);
  // Another entry reached: still ahead; the source reached: no covers.
  XOglCoverGrid::Reach(scene.modelView.p);
  EXPECT_TRUE(XOglCoverGrid::IsActive());
  XOglCoverGrid::Reach(scene.source.p);
  EXPECT_FALSE(XOglCoverGrid::IsActive());
  EXPECT_EQ(XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects), -1);
  // A list without the source, or with it before any projection, hides
  // nothing.
  Owned<XDisplayList> other;
  void** p = other->GetChildren().Edit(2);
  p[0] = scene.modelView.p;
  p[1] = scene.source.p;
  XOglCoverGrid::StartList(other.p);
  EXPECT_FALSE(XOglCoverGrid::IsActive());
  p = other->GetChildren().Edit(1);
  p[0] = scene.projection.p;
  XOglCoverGrid::StartList(other.p);
  EXPECT_FALSE(XOglCoverGrid::IsActive());
  // A grid turned a little about the view axis is not square to the
  // window: it hides nothing.
  const float a = 0.01f;
  const float turned[16] = {std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  scene.modelView->SetMatrix(MatrixOf(turned));
  XOglCoverGrid::StartList(scene.list.p);
  EXPECT_TRUE(XOglCoverGrid::IsActive());
  EXPECT_EQ(XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects), -1);
  // Moved up 5 rows by its model-view, the grid hides 5 rows more.
  const float up[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1};
  scene.modelView->SetMatrix(MatrixOf(up));
  XOglCoverGrid::StartList(scene.list.p);
  ASSERT_EQ(XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects), 1);
  EXPECT_EQ(rects[0].y, 40);
  // A set outside the window is not drawn at all.
  Quad away(100, 100, 120, 120, kShaded);
  ASSERT_TRUE(XOglCoverGrid::Cover(away.set.p));
  EXPECT_EQ(XOglCoverGrid::VisibleRects(away.set.p, kIdentity, kWindowOrtho, kViewport, rects), 0);
  XOglCoverGrid::EndList();
  XOglCoverGrid::Uncover(away.set.p);
  XOglCoverGrid::Uncover(quad.set.p);
  EXPECT_FALSE(XOglCoverGrid::IsCovered(quad.set.p));
}

TEST(OglCoverGrid, RowsTheSetsOwnCoversHideJoinTheCells) {
  ogltest::StartEngine();
  Scene scene({0, 48, 32, 12, 2, 4}, {"....", "#.", "#.", "##"});
  Quad quad(-5, -5, 70, 55, kShaded);
  ASSERT_TRUE(XOglCoverGrid::Cover(quad.set.p));
  const XOglCoveredRows::Cover band = {-10, 40.5f, 80, 60, 0};
  ASSERT_TRUE(XOglCoveredRows::Set(quad.set.p, &band, 1));
  XOglCoverGrid::StartList(scene.list.p);
  Rect rects[XOglCoverGrid::kMaxRects];
  const int32_t n = XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects);
  ASSERT_GE(n, 1);
  const std::vector<int> count = Coverage(rects, n);
  // Rows 42 up are the band's; the left column's cells hide rows up to
  // 34, the right one's up to 10.
  EXPECT_EQ(count[(size_t)45 * 64 + 10], 0);
  EXPECT_EQ(count[(size_t)45 * 64 + 50], 0);
  EXPECT_EQ(count[(size_t)20 * 64 + 10], 0);
  EXPECT_EQ(count[(size_t)20 * 64 + 50], 1);
  EXPECT_EQ(count[(size_t)38 * 64 + 10], 1);
  EXPECT_EQ(count[(size_t)5 * 64 + 50], 0);
  XOglCoverGrid::EndList();
  // Without the grid, the band alone still splits the draw.
  ASSERT_EQ(XOglCoverGrid::VisibleRects(quad.set.p, kIdentity, kWindowOrtho, kViewport, rects), 1);
  EXPECT_EQ(rects[0].height, 42);
  XOglCoveredRows::Clear(quad.set.p);
  XOglCoverGrid::Uncover(quad.set.p);
}

TEST(OglCoverGrid, TheTablesTakeOnlyWellFormedGridsAndKeepTheirLimits) {
  ogltest::StartEngine();
  Owned<XShape> source;
  auto answer = [](void*, uint32_t, uint32_t) { return true; };
  const float nan = std::nanf("");
  const Grid bad[] = {{0, 0, 0, 1, 1, 1},        {0, 0, 1, -1, 1, 1}, {nan, 0, 1, 1, 1, 1},
                      {0, 0, 1, INFINITY, 1, 1}, {0, 0, 1, 1, 0, 1},  {0, 0, 1, 1, 1, 0}};
  for (const Grid& g : bad) EXPECT_FALSE(XOglCoverGrid::SetSource(source.p, g, answer, nullptr));
  EXPECT_FALSE(XOglCoverGrid::HasSource());
  const Grid good = {0, 0, 1, 1, 1, 1};
  EXPECT_FALSE(XOglCoverGrid::SetSource(nullptr, good, answer, nullptr));
  EXPECT_FALSE(XOglCoverGrid::SetSource(source.p, good, nullptr, nullptr));
  ASSERT_TRUE(XOglCoverGrid::SetSource(source.p, good, answer, nullptr));
  EXPECT_TRUE(XOglCoverGrid::HasSource());
  // Another container's clearing leaves it.
  Owned<XShape> other;
  XOglCoverGrid::ClearSource(other.p);
  EXPECT_TRUE(XOglCoverGrid::HasSource());
  XOglCoverGrid::ClearSource(source.p);
  EXPECT_FALSE(XOglCoverGrid::HasSource());

  EXPECT_FALSE(XOglCoverGrid::Cover(nullptr));
  const uint32_t before = XOglCoverGrid::GetCoveredCount();
  std::vector<std::unique_ptr<Quad>> quads;
  uint32_t taken = 0;
  for (uint32_t i = 0; i <= XOglCoverGrid::kMaxSets; ++i) {
    quads.push_back(std::make_unique<Quad>(0.0f, 0.0f, 1.0f, 1.0f, kShaded));
    taken += XOglCoverGrid::Cover(quads.back()->set.p) ? 1 : 0;
  }
  EXPECT_EQ(taken, XOglCoverGrid::kMaxSets - before);
  // Naming a set again takes no room.
  EXPECT_TRUE(XOglCoverGrid::Cover(quads.front()->set.p));
  EXPECT_EQ(XOglCoverGrid::GetCoveredCount(), XOglCoverGrid::kMaxSets);
  for (const auto& q : quads) XOglCoverGrid::Uncover(q->set.p);
  EXPECT_EQ(XOglCoverGrid::GetCoveredCount(), 0u);
}

class OglCoverGridDrawTest : public drawtest::DrawFixture {};

TEST_F(OglCoverGridDrawTest, ACoveredSetLeavesOutOnlyPixelsTheOpaqueCellsPaint) {
  // The set: two triangles over the window, shaded; the cells:
  // a ragged ground of opaque squares at edges off the pixel grid, drawn
  // after it, cell by cell.
  Quad set(-2, -3, 66, 50, kShaded);
  const Grid grid = {1.3f, 44.6f, 9.35f, 7.7f, 7, 6};
  Scene scene(grid, {".......", "...#...", "#.###..", "###.###", "#######", "#######"});
  std::vector<std::unique_ptr<Quad>> cells;
  for (uint32_t r = 0; r < grid.rows; ++r)
    for (uint32_t c = 0; c < grid.columns; ++c) {
      if (scene.cells[r][c] != '#') continue;
      const float x0 = grid.left + grid.cellWidth * (float)c, y1 = grid.top - grid.cellHeight * (float)r;
      cells.push_back(std::make_unique<Quad>(x0, y1 - grid.cellHeight, x0 + grid.cellWidth, y1,
                                             std::vector<XColor4ub>{XColor4ub{90, 120, (uint8_t)(40 * c), 255}}));
    }

  auto frame = [&](bool bCells) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    XOglCoverGrid::StartList(scene.list.p);
    EXPECT_EQ(Draw(set.set.p), 0);
    XOglCoverGrid::Reach(scene.source.p);
    if (bCells) {
      for (const auto& cell : cells) EXPECT_EQ(Draw(cell->set.p), 0);
    }
    XOglCoverGrid::EndList();
    std::vector<uint8_t> pixels(64 * 48 * 4);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  const std::vector<uint8_t> whole = frame(false);
  const std::vector<uint8_t> wholeCovered = frame(true);
  ASSERT_TRUE(XOglCoverGrid::Cover(set.set.p));
  const std::vector<uint8_t> split = frame(false);
  const std::vector<uint8_t> splitCovered = frame(true);
  XOglCoverGrid::Uncover(set.set.p);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

  // Painted over, the frame is the same byte for byte.
  EXPECT_EQ(splitCovered, wholeCovered);
  // Not painted over, every pixel is the whole draw's or left clear, and
  // those left clear lie under opaque cells; most of the cells' pixels are.
  int left = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const size_t i = ((size_t)y * 64 + (size_t)x) * 4;
      const std::vector<uint8_t> got(split.begin() + (long)i, split.begin() + (long)i + 4);
      const std::vector<uint8_t> drawn(whole.begin() + (long)i, whole.begin() + (long)i + 4);
      if (got == drawn) continue;
      ASSERT_EQ(got, std::vector<uint8_t>({0, 0, 0, 255})) << x << ", " << y;
      ASSERT_TRUE(scene.SurelyHidden(x, y)) << x << ", " << y;
      ++left;
    }
  EXPECT_GT(left, 64 * 10);
}

}  // namespace covergridtest
