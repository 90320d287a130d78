// The rows opaque covers hide from a geometry set's draws: which rows a
// cover hides through a projection (worked out by hand for a window of
// one unit a pixel), the runs of rows a draw is split into, the table's
// limits, and, read back from a real (headless) context, that a set drawn
// in runs and then covered leaves the pixels its whole draw leaves, while
// the rows it leaves out are not drawn at all.
#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "DrawTestSupport.h"
#include "OglTestSupport.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XTriangleSet.h"
#include "XSOGLES/XOglCoveredRows.h"

namespace {

using ogltest::Owned;
using Cover = XOglCoveredRows::Cover;
using RowRun = XOglCoveredRows::Run;

// Column-major matrices: the identity, and OpenGL's orthographic
// projection of (0, 0) - (64, 48), depths -10 to 10, as the draw fixture
// sets it up: a unit is a pixel.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kWindowOrtho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 48, 0, 0, 0, 0, -2.0f / 20, 0, -1, -1, 0, 1};
const int32_t kViewport[4] = {0, 0, 64, 48};

TEST(OglCoveredRows, ACoverHidesTheWholeRowsWellInsideItsEdgesOnlyWhenItSpansTheWindow) {
  const struct {
    const char* what;
    Cover cover;
    bool bHides;
    int32_t first, end;
  } cases[] = {
      // ceil(10.3) + 1 = 12, floor(30.7) - 1 = 29.
      {"a band across the window", {-5, 10.3f, 70, 30.7f, 0}, true, 12, 29},
      {"from below the window", {-5, -100, 70, 20.5f, 0}, true, 0, 19},
      {"to above the window", {-5, 40.5f, 70, 1000, 0}, true, 42, 48},
      {"edges at half pixels keep a row and a half each side", {-5, 10.5f, 70, 20.5f, 0}, true, 12, 19},
      {"too low to hide a whole row", {-5, 10.2f, 70, 12.8f, 0}, false, 0, 0},
      {"short of the left side", {0.5f, 0, 70, 40, 0}, false, 0, 0},
      {"short of the right side", {-5, 0, 64.5f, 40, 0}, false, 0, 0},
      {"beyond the far depth", {-5, 0, 70, 40, 10.5f}, false, 0, 0},
      {"wholly above the window", {-5, 60, 70, 90, 0}, false, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t first = -1, end = -1;
    EXPECT_EQ(XOglCoveredRows::HiddenRows(c.cover, kIdentity, kWindowOrtho, kViewport, first, end), c.bHides) << c.what;
    if (!c.bHides) continue;
    EXPECT_EQ(first, c.first) << c.what;
    EXPECT_EQ(end, c.end) << c.what;
  }
  // The same band moved by the model-view: up 5 rows.
  const float up[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1};
  int32_t first = -1, end = -1;
  ASSERT_TRUE(XOglCoveredRows::HiddenRows({-5, 10.3f, 70, 30.7f, 0}, up, kWindowOrtho, kViewport, first, end));
  EXPECT_EQ(first, 17);
  EXPECT_EQ(end, 34);
  // Turned a little about the view axis, its edges are not square to the
  // window: it hides nothing.
  const float a = 0.01f;
  const float turned[16] = {std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_FALSE(XOglCoveredRows::HiddenRows({-5, 10, 70, 30, 0}, turned, kWindowOrtho, kViewport, first, end));
  // Behind the eye of a perspective projection (w < 0).
  const float perspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.02f, -1, 0, 0, -0.202f, 0};
  EXPECT_FALSE(XOglCoveredRows::HiddenRows({-500, -500, 500, 500, 5}, kIdentity, perspective, kViewport, first, end));
  // In front of it, a wide cover hides the rows below the horizon line
  // its top edge makes: y = 0.5 at depth -10 is at 25.2, a little above
  // the window's middle.
  ASSERT_TRUE(XOglCoveredRows::HiddenRows({-500, -500, 500, 0.5f, -10}, kIdentity, perspective, kViewport, first, end));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(end, 24);
}

TEST(OglCoveredRows, ADrawIsSplitIntoTheRunsItsCoversLeave) {
  ogltest::StartEngine();
  Owned<XTriangleSet> set;
  RowRun runs[XOglCoveredRows::kMaxRuns];
  EXPECT_EQ(XOglCoveredRows::VisibleRuns(set.p, kIdentity, kWindowOrtho, kViewport, runs), -1);
  const struct {
    const char* what;
    std::vector<Cover> covers;
    std::vector<RowRun> runs;  // empty with bAsIs: drawn as is
    bool bAsIs;
  } cases[] = {
      {"one band", {{-5, 10.3f, 70, 30.7f, 0}}, {{0, 12}, {29, 19}}, false},
      {"overlapping bands, given top first",
       {{-5, 25.5f, 70, 40.5f, 0}, {-5, 10.3f, 70, 30.7f, 0}},
       {{0, 12}, {39, 9}},
       false},
      {"apart, with one short of a side",
       {{-5, -100, 70, 6.5f, 0}, {-5, 20.5f, 70, 30.5f, 0}, {1, 35, 70, 45, 0}},
       {{0, 0}, {5, 17}, {29, 19}},
       false},
      {"the whole window", {{-5, -100, 70, 1000, 0}}, {}, false},
      {"hiding nothing", {{2, -100, 70, 1000, 0}}, {}, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(XOglCoveredRows::Set(set.p, c.covers.data(), (uint32_t)c.covers.size())) << c.what;
    const int32_t n = XOglCoveredRows::VisibleRuns(set.p, kIdentity, kWindowOrtho, kViewport, runs);
    if (c.bAsIs) {
      EXPECT_EQ(n, -1) << c.what;
      continue;
    }
    std::vector<RowRun> expected;
    for (const RowRun& r : c.runs)
      if (r.count > 0) expected.push_back(r);
    ASSERT_EQ(n, (int32_t)expected.size()) << c.what;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(runs[i].first, expected[(size_t)i].first) << c.what << " run " << i;
      EXPECT_EQ(runs[i].count, expected[(size_t)i].count) << c.what << " run " << i;
    }
  }
  XOglCoveredRows::Clear(set.p);
  EXPECT_FALSE(XOglCoveredRows::Has(set.p));
}

TEST(OglCoveredRows, TheTableTakesOnlyWellFormedCoversAndKeepsItsLimit) {
  ogltest::StartEngine();
  const Cover good = {-5, 0, 70, 10, 0};
  Owned<XTriangleSet> set;
  const float nan = std::nanf("");
  const Cover bad[] = {{70, 0, -5, 10, 0}, {-5, 10, 70, 10, 0}, {nan, 0, 70, 10, 0}, {-5, 0, 70, INFINITY, 0}};
  for (const Cover& c : bad) EXPECT_FALSE(XOglCoveredRows::Set(set.p, &c, 1));
  EXPECT_FALSE(XOglCoveredRows::Set(nullptr, &good, 1));
  EXPECT_FALSE(XOglCoveredRows::Set(set.p, &good, 0));
  std::vector<Cover> many(XOglCoveredRows::kMaxCovers + 1, good);
  EXPECT_FALSE(XOglCoveredRows::Set(set.p, many.data(), (uint32_t)many.size()));
  EXPECT_FALSE(XOglCoveredRows::Has(set.p));
  // A good cover after a bad one leaves the first set's entry as it was.
  ASSERT_TRUE(XOglCoveredRows::Set(set.p, &good, 1));
  EXPECT_FALSE(XOglCoveredRows::Set(set.p, &bad[0], 1));
  EXPECT_TRUE(XOglCoveredRows::Has(set.p));
  // As many sets as the table holds, then no more; naming a set again
  // takes no room.
  const uint32_t before = XOglCoveredRows::GetCount();
  Owned<XTriangleSet> others[XOglCoveredRows::kMaxSets];
  uint32_t taken = 0;
  for (Owned<XTriangleSet>& o : others) taken += XOglCoveredRows::Set(o.p, &good, 1) ? 1 : 0;
  EXPECT_EQ(taken, XOglCoveredRows::kMaxSets - before);
  EXPECT_EQ(XOglCoveredRows::GetCount(), XOglCoveredRows::kMaxSets);
  EXPECT_TRUE(XOglCoveredRows::Set(set.p, many.data(), XOglCoveredRows::kMaxCovers));
  for (Owned<XTriangleSet>& o : others) XOglCoveredRows::Clear(o.p);
  XOglCoveredRows::Clear(set.p);
  EXPECT_EQ(XOglCoveredRows::GetCount(), 0u);
}

class OglCoveredRowsDrawTest : public drawtest::DrawFixture {};

TEST_F(OglCoveredRowsDrawTest, ACoveredSetLeavesOutOnlyRowsItsCoverRedraws) {
  // The set: two triangles over the window with colours that differ corner
  // by corner (shaded across), the cover a band of one colour over rows
  // 18 to 33 drawn after it.
  Owned<XCoord3fSet> coords;
  drawtest::Fill(coords->GetCoord(), {XCoord3f{-2, -3, 0}, XCoord3f{66, -1, 0}, XCoord3f{63, 50, 0},
                                      XCoord3f{-2, -3, 0}, XCoord3f{63, 50, 0}, XCoord3f{-1, 49, 0}});
  Owned<XColor4ubSet> colours;
  drawtest::Fill(colours->GetColor(),
                 {XColor4ub{250, 10, 40, 255}, XColor4ub{20, 240, 60, 255}, XColor4ub{30, 50, 230, 255},
                  XColor4ub{250, 10, 40, 255}, XColor4ub{30, 50, 230, 255}, XColor4ub{200, 200, 20, 255}});
  Owned<XTriangleSet> set;
  set->SetCoordSet(coords.p);
  set->SetColorSet(colours.p);
  set->SetPrimitiveCount(2);
  const float bottom = 16.4f, top = 35.6f;
  Owned<XCoord3fSet> coverCoords;
  drawtest::Fill(coverCoords->GetCoord(), {XCoord3f{-10, bottom, 0}, XCoord3f{80, bottom, 0}, XCoord3f{80, top, 0},
                                           XCoord3f{-10, bottom, 0}, XCoord3f{80, top, 0}, XCoord3f{-10, top, 0}});
  Owned<XColor4ubSet> coverColours;
  drawtest::Fill(coverColours->GetColor(), std::vector<XColor4ub>(6, XColor4ub{90, 120, 150, 255}));
  Owned<XTriangleSet> cover;
  cover->SetCoordSet(coverCoords.p);
  cover->SetColorSet(coverColours.p);
  cover->SetPrimitiveCount(2);

  auto frame = [&](bool bCovered) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(Draw(set.p), 0);
    if (bCovered) {
      EXPECT_EQ(Draw(cover.p), 0);
    }
    std::vector<uint8_t> pixels(64 * 48 * 4);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  const std::vector<uint8_t> whole = frame(false);
  const std::vector<uint8_t> wholeCovered = frame(true);
  const Cover band = {-10, bottom, 80, top, 0};
  ASSERT_TRUE(XOglCoveredRows::Set(set.p, &band, 1));
  const std::vector<uint8_t> runs = frame(false);
  const std::vector<uint8_t> runsCovered = frame(true);
  XOglCoveredRows::Clear(set.p);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

  // Covered, the frame is the same byte for byte.
  EXPECT_EQ(runsCovered, wholeCovered);
  // Uncovered, rows 18 to 33 were left clear and every other row is the
  // whole draw's.
  for (int y = 0; y < 48; ++y) {
    const bool bHidden = y >= 18 && y < 34;
    for (int x = 0; x < 64; ++x) {
      const size_t i = ((size_t)y * 64 + (size_t)x) * 4;
      const std::vector<uint8_t> got(runs.begin() + (long)i, runs.begin() + (long)i + 4);
      const std::vector<uint8_t> drawn(whole.begin() + (long)i, whole.begin() + (long)i + 4);
      if (bHidden)
        ASSERT_EQ(got, std::vector<uint8_t>({0, 0, 0, 255})) << x << ", " << y;
      else
        ASSERT_EQ(got, drawn) << x << ", " << y;
    }
  }
}

}  // namespace
