// The land queries: the land test and the cavern rule, rays (the worked
// cases, edges of the image, and rays from far outside that must end), box
// and mask tests and the column scans checked against a plain transcription
// of their rules over a random cave landscape with and without the cavern
// flag, the scans' step counting across empty and full chunks, cave
// heights, and surface normals.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

#include "LandscapeTestSupport.h"

using landtest::Fill;
using landtest::kRock;
using landtest::MakeLandscape;
using landtest::Settle;

namespace {

using landtest::kInf;
using landtest::kNaN;

// A landscape whose land is also kept in a plain grid, the reference the
// queries are checked against.
struct Cave {
  std::unique_ptr<PCLandscape> land;
  std::vector<uint8_t> grid;
  int32_t width = 0, height = 0;

  Cave(int32_t w, int32_t h) : land(MakeLandscape(w, h)), grid((size_t)w * h), width(w), height(h) {}
  void Set(int32_t x, int32_t y, bool bLand) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    grid[(size_t)y * width + x] = bLand;
    land->SetPixel(x, y, bLand ? kRock : XColor4ub{0, 0, 0, 0});
  }
  void Disc(int32_t cx, int32_t cy, int32_t r, bool bLand) {
    for (int32_t y = cy - r; y <= cy + r; ++y)
      for (int32_t x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, bLand);
  }
  // The cavern rule over the grid.
  bool Land(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return land->IsCavern();
    return grid[(size_t)y * width + (size_t)x] != 0;
  }
};

// Random rock with holes, full and empty chunks among mixed ones, and a
// solid floor.
Cave RandomCave(uint32_t seed) {
  Cave cave(512, 256);
  std::mt19937 random(seed);
  for (int i = 0; i < 40; ++i)
    cave.Disc((int32_t)(random() % 512), (int32_t)(random() % 256), 4 + (int32_t)(random() % 30), true);
  for (int i = 0; i < 30; ++i)
    cave.Disc((int32_t)(random() % 512), (int32_t)(random() % 256), 2 + (int32_t)(random() % 20), false);
  for (int32_t y = 224; y < 256; ++y)
    for (int32_t x = 0; x < 512; ++x) cave.Set(x, y, true);
  Settle(*cave.land);
  return cave;
}

TEST(LandTest, AnswersFromStatesAndBitsWithTheCavernRule) {
  Cave cave(512, 256);
  cave.land->UpdateCollisionMap();
  Fill(*cave.land, 64, 32, 96, 48, kRock);  // one whole chunk
  cave.land->AddPixel(200, 100);
  Settle(*cave.land);
  EXPECT_EQ(1u, cave.land->GetLandAt(70, 40));
  EXPECT_EQ(1u << (200 % 32), cave.land->GetLandAt(200, 100));
  EXPECT_EQ(0u, cave.land->GetLandAt(201, 100));
  EXPECT_EQ(0u, cave.land->GetLandAt(10, 10));
  const int32_t outside[][2] = {{-1, 0}, {512, 0}, {0, -1}, {0, 256}, {INT32_MIN, INT32_MAX}};
  for (const auto& p : outside) {
    cave.land->SetFlags(0);
    EXPECT_EQ(0u, cave.land->GetLandAt(p[0], p[1]));
    cave.land->SetFlags(BaseLandscape::kFlagCavern);
    EXPECT_EQ(1u, cave.land->GetLandAt(p[0], p[1]));
  }
  cave.land->SetFlags(0);
  // The world form converts first: pixel (200, 100) is world (48, 37.2).
  EXPECT_NE(0u, cave.land->GetLandAt(48.0f, 37.2f));
  EXPECT_EQ(0u, cave.land->GetLandAt(48.24f, 37.2f));
}

// A landscape with a wall from column 110 on (rows 450 to 549).
std::unique_ptr<PCLandscape> WallLandscape() {
  auto land = MakeLandscape(1024, 1024);
  Fill(*land, 110, 450, 300, 550, kRock);
  Settle(*land);
  return land;
}

XVector3 World(const BaseLandscape& land, int32_t px, int32_t row) {
  return XVector3{land.PixelToWorldX(px), land.PixelToWorldY(row), 5.0f};
}

TEST(RayCheck, WorkedCases) {
  auto land = WallLandscape();
  // From and to one pixel: the land test of that pixel, `to` unchanged.
  XVector3 to = World(*land, 50, 500);
  EXPECT_FALSE(land->RayCheck(World(*land, 50, 500), to));
  to = World(*land, 120, 500);
  to.x += 0.05f;
  const XVector3 unmoved = to;
  EXPECT_TRUE(land->RayCheck(World(*land, 120, 500), to));
  EXPECT_EQ(unmoved.x, to.x);
  // A start in land: `to` moves to the start pixel, z kept.
  to = World(*land, 40, 500);
  EXPECT_TRUE(land->RayCheck(World(*land, 150, 480), to));
  EXPECT_EQ(land->PixelToWorldX(150), to.x);
  EXPECT_EQ(land->PixelToWorldY(480), to.y);
  EXPECT_EQ(5.0f, to.z);
  // Along a row towards the wall 10 pixels away: the free pixel before it.
  to = World(*land, 200, 500);
  EXPECT_TRUE(land->RayCheck(World(*land, 100, 500), to));
  EXPECT_EQ(land->PixelToWorldX(109), to.x);
  EXPECT_EQ(land->PixelToWorldY(500), to.y);
  // Diagonally down onto the wall's top.
  to = World(*land, 200, 500);
  EXPECT_TRUE(land->RayCheck(World(*land, 150, 400), to));
  EXPECT_EQ(land->PixelToWorldX(175), to.x);
  EXPECT_EQ(land->PixelToWorldY(449), to.y);
  // Towards a free end pixel: no hit, `to` unchanged.
  to = World(*land, 109, 500);
  const XVector3 end = to;
  EXPECT_FALSE(land->RayCheck(World(*land, 10, 500), to));
  EXPECT_EQ(end.x, to.x);
  EXPECT_EQ(end.y, to.y);
}

TEST(RayCheck, LeavingTheImageFollowsTheCavernRule) {
  auto land = WallLandscape();
  XVector3 to = World(*land, 1100, 100);
  EXPECT_FALSE(land->RayCheck(World(*land, 1000, 100), to));
  land->SetFlags(BaseLandscape::kFlagCavern);
  to = World(*land, 1100, 100);
  EXPECT_TRUE(land->RayCheck(World(*land, 1000, 100), to));
  EXPECT_EQ(land->PixelToWorldX(1023), to.x);
  to = World(*land, 500, -40);
  EXPECT_TRUE(land->RayCheck(World(*land, 500, 10), to));
  EXPECT_EQ(land->PixelToWorldY(0), to.y);
  // A start outside is a start in land; the free point's pixel is taken
  // by truncation toward zero, so row -40 comes back as row -39.
  to = World(*land, 500, 10);
  EXPECT_TRUE(land->RayCheck(World(*land, 500, -40), to));
  EXPECT_EQ(land->PixelToWorldY(-39), to.y);
}

TEST(RayCheck, RaysFromFarOutsideEndWithTheirAnswer) {
  auto land = WallLandscape();
  const float y = land->PixelToWorldY(500);
  struct Case {
    XVector3 from, to;
    bool bCavern, bHit;
    float hitX;  // NaN: not checked
  };
  const float wallX = land->PixelToWorldX(109);
  const Case cases[] = {
      // Across the whole line through the wall, from either side of it.
      {{-1e9f, y, 0}, {1e9f, y, 0}, false, true, wallX},
      {{-3e38f, y, 0}, {kInf, y, 0}, false, true, wallX},
      {{1e9f, y, 0}, {-1e9f, y, 0}, false, true, land->PixelToWorldX(300)},
      // Above the wall, or leaving: nothing.
      {{-1e9f, 50.0f, 0}, {1e9f, 50.0f, 0}, false, false, kNaN},
      {{20.0f, 50.0f, 0}, {-1e12f, 1e12f, 0}, false, false, kNaN},
      {{kNaN, kNaN, 0}, {kInf, -kInf, 0}, false, false, kNaN},
      {{kNaN, 50.0f, 0}, {20.0f, 50.0f, 0}, false, false, kNaN},
      // With the cavern flag a start outside is a hit at once.
      {{-1e9f, y, 0}, {1e9f, y, 0}, true, true, kNaN},
      {{kNaN, kNaN, 0}, {20.0f, 50.0f, 0}, true, true, kNaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y << " -> " << c.to.x << ", " << c.to.y);
    land->SetFlags(c.bCavern ? BaseLandscape::kFlagCavern : 0);
    XVector3 to = c.to;
    EXPECT_EQ(c.bHit, land->RayCheck(c.from, to));
    if (c.hitX == c.hitX) {
      EXPECT_EQ(c.hitX, to.x);
      EXPECT_EQ(y, to.y);
    }
  }
}

TEST(RayCheck, HitsStopOnAFreePixelNextToLand) {
  Cave cave = RandomCave(7);
  std::mt19937 random(11);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const int32_t sx = (int32_t)(random() % 512), sy = (int32_t)(random() % 256);
    const int32_t ex = (int32_t)(random() % 512), ey = (int32_t)(random() % 256);
    XVector3 to = World(*cave.land, ex, ey);
    const bool bHit = cave.land->RayCheck(World(*cave.land, sx, sy), to);
    const int32_t hx = cave.land->WorldToPixelX(to.x), hy = cave.land->WorldToPixelRow(to.y);
    if (!bHit) {
      EXPECT_EQ(ex, hx);
      EXPECT_EQ(ey, hy);
      EXPECT_FALSE(cave.Land(ex, ey));
      continue;
    }
    ++hits;
    if (cave.Land(sx, sy)) {
      EXPECT_EQ(sx, hx);
      EXPECT_EQ(sy, hy);
      continue;
    }
    // The free point lies on the line and has land within one pixel ahead.
    EXPECT_FALSE(cave.Land(hx, hy)) << sx << "," << sy << " -> " << ex << "," << ey;
    const double cross = (double)(ex - sx) * (hy - sy) - (double)(ey - sy) * (hx - sx);
    const double length = std::hypot(ex - sx, ey - sy);
    EXPECT_LE(std::fabs(cross) / length, 1.0);
    bool bNear = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) bNear |= cave.Land(hx + dx, hy + dy);
    EXPECT_TRUE(bNear);
  }
  EXPECT_GT(hits, 500);
}

// The box the queries scan, by their rounding rules: columns x0..x1 and
// rows first..last.
struct PixelBox {
  int64_t x0, x1, first, last;
};
PixelBox BoxOf(const BaseLandscape& land, float cx, float cy, float hw, float hh) {
  auto round = [](float v) { return (int64_t)std::floor(v + 0.5f); };
  const float ppx = land.GetPixelsPerWorldUnitAcross(), ppy = land.GetPixelsPerWorldUnitDown();
  return {round((cx - hw) * ppx), round(((cx - hw) + 2.0f * hw) * ppx), land.GetBottomRow() - round((cy + hh) * ppy),
          land.GetBottomRow() - round(((cy + hh) - 2.0f * hh) * ppy)};
}

TEST(BoxQueries, WorkedCases) {
  auto land = MakeLandscape();
  Fill(*land, 0, 1000, 2560, 1280, kRock);
  Settle(*land);
  // Columns 100 to 110, rows 990 to 1000: the lowest row touches the
  // ground, whose leftmost pixel in the box is reported.
  float hitX = 0, hitY = 0;
  EXPECT_FALSE(land->IsBoxEmpty(25.2f, 68.16f, 1.2f, 1.2f, &hitX, &hitY));
  EXPECT_FLOAT_EQ(land->PixelToWorldX(100), hitX);
  EXPECT_FLOAT_EQ(land->PixelToWorldY(1000), hitY);
  EXPECT_FALSE(land->IsBoxEmpty(25.2f, 68.16f, 1.2f, 1.2f, nullptr, nullptr));
  // One pixel higher it is clear and the floats are left alone.
  hitX = hitY = -7.0f;
  EXPECT_TRUE(land->IsBoxEmpty(25.2f, 68.4f, 1.2f, 1.2f, &hitX, &hitY));
  EXPECT_EQ(-7.0f, hitX);
  EXPECT_FALSE(land->IsBoxFull(25.2f, 68.16f, 1.2f, 1.2f));
  EXPECT_TRUE(land->IsBoxFull(25.2f, 30.0f, 1.2f, 1.2f));
  // Negative sizes hold nothing.
  EXPECT_TRUE(land->IsBoxEmpty(25.2f, 30.0f, -1.2f, 1.2f, nullptr, nullptr));
  EXPECT_TRUE(land->IsBoxFull(25.2f, 300.0f, 1.2f, -1.2f));
  // Beyond the left edge: free without the cavern flag, land with it.
  EXPECT_TRUE(land->IsBoxEmpty(-10.0f, 200.0f, 2.0f, 2.0f, nullptr, nullptr));
  EXPECT_FALSE(land->IsBoxFull(0.0f, 30.0f, 2.0f, 2.0f));
  land->SetFlags(BaseLandscape::kFlagCavern);
  EXPECT_FALSE(land->IsBoxEmpty(-10.0f, 200.0f, 2.0f, 2.0f, &hitX, &hitY));
  EXPECT_TRUE(land->IsBoxFull(0.0f, 30.0f, 2.0f, 2.0f));
  // A box reaching above the image hits at the first pixel of its top row.
  const PixelBox b = BoxOf(*land, 100.0f, 306.0f, 2.0f, 3.0f);
  ASSERT_LT(b.first, 0);
  EXPECT_FALSE(land->IsBoxEmpty(100.0f, 306.0f, 2.0f, 3.0f, &hitX, &hitY));
  EXPECT_FLOAT_EQ((float)b.x0 * 0.24f, hitX);
  EXPECT_FLOAT_EQ((float)(1279 - b.first) * 0.24f, hitY);
  // Huge and non-finite boxes end.
  EXPECT_FALSE(land->IsBoxEmpty(0.0f, 0.0f, 1e30f, 1e30f, nullptr, nullptr));
  EXPECT_FALSE(land->IsBoxFull(300.0f, 150.0f, 1e30f, 1e30f));
  land->SetFlags(0);
  EXPECT_FALSE(land->IsBoxEmpty(0.0f, 0.0f, 1e30f, 1e30f, nullptr, nullptr));
  EXPECT_FALSE(land->IsBoxFull(300.0f, 150.0f, 1e30f, 1e30f));
  EXPECT_TRUE(land->IsBoxEmpty(kNaN, 0.0f, 1.0f, 1.0f, nullptr, nullptr));
  EXPECT_TRUE(land->IsBoxEmpty(kInf, kInf, kInf, kInf, nullptr, nullptr));
}

TEST(BoxQueries, AgreeWithThePlainScanOverRandomBoxes) {
  Cave cave = RandomCave(3);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> wx(-12.0f, 135.0f), wy(-12.0f, 72.0f), half(0.0f, 4.0f);
  for (int cavern = 0; cavern < 2; ++cavern) {
    cave.land->SetFlags(cavern ? BaseLandscape::kFlagCavern : 0);
    for (int i = 0; i < 3000; ++i) {
      const float cx = wx(random), cy = wy(random), hw = half(random), hh = half(random);
      const PixelBox b = BoxOf(*cave.land, cx, cy, hw, hh);
      // The first land pixel in scan order, and whether every pixel is
      // land, by the cavern rule.
      bool bFound = false, bFull = true;
      int64_t fx = 0, fy = 0;
      for (int64_t y = b.first; y <= b.last; ++y)
        for (int64_t x = b.x0; x <= b.x1; ++x) {
          const bool bLand = cave.Land(x, y);
          bFull &= bLand;
          if (bLand && !bFound) {
            bFound = true;
            fx = x;
            fy = y;
          }
        }
      float hitX = kNaN, hitY = kNaN;
      SCOPED_TRACE(testing::Message() << cx << ", " << cy << ", " << hw << ", " << hh << " cavern " << cavern);
      ASSERT_EQ(!bFound, cave.land->IsBoxEmpty(cx, cy, hw, hh, &hitX, &hitY));
      if (bFound) {
        EXPECT_EQ((float)fx * cave.land->GetWorldUnitsPerPixelAcross(), hitX);
        EXPECT_EQ((float)(255 - fy) * cave.land->GetWorldUnitsPerPixelDown(), hitY);
      }
      ASSERT_EQ(bFull, cave.land->IsBoxFull(cx, cy, hw, hh));
    }
  }
}

TEST(MaskIntersection, SolidBytesOverLandWithTheCavernRule) {
  Cave cave = RandomCave(9);
  std::mt19937 random(13);
  for (int cavern = 0; cavern < 2; ++cavern) {
    cave.land->SetFlags(cavern ? BaseLandscape::kFlagCavern : 0);
    for (int i = 0; i < 2000; ++i) {
      const int32_t w = 1 + (int32_t)(random() % 12), h = 1 + (int32_t)(random() % 12);
      const int32_t px = -14 + (int32_t)(random() % 540), row = -14 + (int32_t)(random() % 284);
      std::vector<uint8_t> mask((size_t)w * h);
      for (uint8_t& b : mask) b = random() % 3 == 0 ? (uint8_t)(1 + random() % 255) : 0;
      bool bExpected = false;
      for (int32_t j = 0; j < h; ++j)
        for (int32_t k = 0; k < w; ++k) bExpected |= mask[(size_t)j * w + k] && cave.Land(px + k, row + j);
      ASSERT_EQ(bExpected, cave.land->MaskIntersection(px, row, w, h, mask.data()))
          << px << ", " << row << " " << w << " x " << h << " cavern " << cavern;
    }
  }
  EXPECT_FALSE(cave.land->MaskIntersection(0, 0, 4, 4, nullptr));
  const uint8_t one = 1;
  EXPECT_FALSE(cave.land->MaskIntersection(0, 250, 0, 1, &one));
}

// The column scans by their rules, without a limit: the first row from the
// start (inclusive) in the direction whose land test is the one wanted.
int32_t PlainScan(const Cave& cave, int32_t px, int32_t row, int step, bool bWantLand) {
  for (int32_t y = row; y >= 0 && y < cave.height; y += step)
    if (cave.Land(px, y) == bWantLand) return y;
  return -1;
}
int32_t PlainGround(const Cave& cave, int32_t px, int32_t row) {
  if (px < 0 || px >= cave.width || row >= cave.height) return -1;
  if (row < 0) return cave.land->IsCavern() ? PlainScan(cave, px, 0, -1, false) : PlainScan(cave, px, 0, 1, true);
  return cave.Land(px, row) ? PlainScan(cave, px, row, -1, false) : PlainScan(cave, px, row, 1, true);
}

TEST(ColumnScans, AgreeWithThePlainScansWhenTheLimitIsWide) {
  Cave cave = RandomCave(21);
  const uint32_t kWide = 100000;
  for (int cavern = 0; cavern < 2; ++cavern) {
    cave.land->SetFlags(cavern ? BaseLandscape::kFlagCavern : 0);
    for (int32_t px = -2; px < 514; px += 7)
      for (int32_t row = -20; row < 260; ++row) {
        SCOPED_TRACE(testing::Message() << px << ", " << row << " cavern " << cavern);
        ASSERT_EQ(PlainGround(cave, px, row), cave.land->GetGroundLevel(px, row, kWide));
        const bool bInColumn = px >= 0 && px < 512;
        const int32_t start = row < 0 ? 0 : row;
        const bool bScan = bInColumn && row < 256;
        ASSERT_EQ(bScan ? PlainScan(cave, px, start, -1, false) : -1, cave.land->GetYCastUp(px, row, kWide));
        ASSERT_EQ(bScan ? PlainScan(cave, px, start, -1, true) : -1, cave.land->GetCaveRoof(px, row, kWide));
        // Down from the point's world position over the rest of the image.
        const float wx = cave.land->PixelToWorldX(px), wy = cave.land->PixelToWorldY(row);
        float expected = -1.0f;
        if (bInColumn && row < 256) {
          if (row < 0 && cavern)
            expected = 255 * cave.land->GetWorldUnitsPerPixelDown();
          else if (const int32_t y = PlainScan(cave, px, start, 1, true); y >= 0)
            expected = cave.land->PixelToWorldY(y);
        }
        ASSERT_EQ(expected, cave.land->GetYCastDown(wx, wy, 1000.0f));
      }
  }
}

TEST(ColumnScans, StepsCountAcrossEmptyAndFullChunks) {
  auto land = MakeLandscape(512, 256);
  Fill(*land, 0, 96, 512, 256, kRock);  // ground from row 96 (a chunk boundary)
  Settle(*land);
  // From the top row of an empty chunk, 16 steps do not cross it: crossing
  // costs 17.
  EXPECT_EQ(-1, land->GetGroundLevel(10, 80, 16));
  EXPECT_EQ(-1, land->GetGroundLevel(10, 80, 17));
  EXPECT_EQ(96, land->GetGroundLevel(10, 80, 18));
  // From the top row of the image: six empty chunks, 102 steps, then the
  // ground row.
  EXPECT_EQ(-1, land->GetGroundLevel(10, 0, 102));
  EXPECT_EQ(96, land->GetGroundLevel(10, 0, 103));
  // Up through full chunks from the bottom row: chunk rows 15 to 6, ten
  // crossings of 17 steps, then the free row 95.
  EXPECT_EQ(-1, land->GetYCastUp(10, 255, 170));
  EXPECT_EQ(95, land->GetYCastUp(10, 255, 171));
  EXPECT_EQ(95, land->GetGroundLevel(10, 255, 171));
  // A limit of 0 gives up at once.
  EXPECT_EQ(-1, land->GetGroundLevel(10, 95, 0));
  EXPECT_EQ(-1, land->GetCaveRoof(10, 200, 0));
  // Three rows above flat ground, two rows inside it; a limit of 5 from 20
  // rows above.
  Fill(*land, 0, 96, 512, 100, XColor4ub{0, 0, 0, 0});
  Fill(*land, 0, 100, 512, 103, kRock);
  Settle(*land);
  EXPECT_EQ(100, land->GetGroundLevel(10, 97, 100));
  EXPECT_EQ(99, land->GetGroundLevel(10, 102, 100));
  EXPECT_EQ(-1, land->GetGroundLevel(10, 80, 5));
  // Above the image without the cavern flag the rows above use up the
  // limit: 5 of them, six empty chunks (102) and rows 96 to 99 (4) come
  // before row 100.
  EXPECT_EQ(-1, land->GetGroundLevel(10, -5, 111));
  EXPECT_EQ(100, land->GetGroundLevel(10, -5, 112));
  EXPECT_EQ(-1, land->GetGroundLevel(10, -5, 5));
  // In land columns outside the image there is nothing to scan.
  EXPECT_EQ(-1, land->GetGroundLevel(-1, 10, 1000));
  EXPECT_EQ(-1, land->GetGroundLevel(10, 256, 1000));
}

TEST(ColumnScans, YCastDownLimitsAndTheCavernTop) {
  auto land = MakeLandscape(512, 256);
  Fill(*land, 0, 200, 512, 256, kRock);
  Settle(*land);
  const float wx = land->PixelToWorldX(20);
  // From row 195 the ground at row 200 is 5 rows down: a distance of 5
  // pixels covers rows 195 to 200, one of 4 stops short.
  EXPECT_EQ(land->PixelToWorldY(200), land->GetYCastDown(wx, land->PixelToWorldY(195), 5 * 0.24f));
  EXPECT_EQ(-1.0f, land->GetYCastDown(wx, land->PixelToWorldY(195), 4 * 0.24f));
  // From row 150 the three empty chunks crossed on the way cost a step
  // each more than their rows.
  EXPECT_EQ(-1.0f, land->GetYCastDown(wx, land->PixelToWorldY(150), 52 * 0.24f));
  EXPECT_EQ(land->PixelToWorldY(200), land->GetYCastDown(wx, land->PixelToWorldY(150), 53 * 0.24f));
  EXPECT_EQ(land->PixelToWorldY(200), land->GetYCastDown(wx, land->PixelToWorldY(150), kInf));
  EXPECT_EQ(-1.0f, land->GetYCastDown(wx, land->PixelToWorldY(150), -1.0f));
  EXPECT_EQ(-1.0f, land->GetYCastDown(-5.0f, land->PixelToWorldY(150), 100.0f));
  EXPECT_EQ(-1.0f, land->GetYCastDown(wx, kNaN, 100.0f));
  land->SetFlags(BaseLandscape::kFlagCavern);
  EXPECT_EQ(255 * 0.24f, land->GetYCastDown(wx, 100.0f, 1.0f));
  EXPECT_EQ(land->PixelToWorldY(0), land->GetYCastDown(wx, 100.0f, 1.0f));
}

TEST(CaveHeight, FreePointsGapAndPointsInLand) {
  auto land = MakeLandscape(512, 256);
  Fill(*land, 0, 0, 512, 60, kRock);     // the roof, lowest land row 59
  Fill(*land, 0, 100, 512, 256, kRock);  // the ground, top row 100
  Settle(*land);
  const float wx = land->PixelToWorldX(30);
  // 40 free rows (60 to 99): the height counts 41 pixels.
  EXPECT_FLOAT_EQ(41 * 0.24f, land->GetCaveHeight(wx, land->PixelToWorldY(80), 100.0f));
  // From inside the ground the scan comes up to the first free row (99),
  // and the roof is looked for from the row above it.
  EXPECT_FLOAT_EQ(40 * 0.24f, land->GetCaveHeight(wx, land->PixelToWorldY(150), 100.0f));
  // A one-row gap under the roof inside the ground: the roof search starts
  // in land, one pixel.
  Fill(*land, 0, 100, 512, 256, kRock);
  Fill(*land, 0, 60, 512, 100, kRock);
  Fill(*land, 0, 130, 512, 131, XColor4ub{0, 0, 0, 0});
  Settle(*land);
  EXPECT_FLOAT_EQ(0.24f, land->GetCaveHeight(wx, land->PixelToWorldY(150), 100.0f));
  Fill(*land, 0, 60, 512, 100, XColor4ub{0, 0, 0, 0});
  Fill(*land, 0, 130, 512, 131, kRock);
  Settle(*land);
  // The limit applies to both scans.
  EXPECT_EQ(-1.0f, land->GetCaveHeight(wx, land->PixelToWorldY(80), 10 * 0.24f));
  EXPECT_EQ(-1.0f, land->GetCaveHeight(wx, land->PixelToWorldY(80), kNaN));
  EXPECT_FLOAT_EQ(41 * 0.24f, land->GetCaveHeight(wx, land->PixelToWorldY(80), kInf));
  // Without a roof there is no cave.
  Fill(*land, 0, 0, 512, 60, XColor4ub{0, 0, 0, 0});
  Settle(*land);
  EXPECT_EQ(-1.0f, land->GetCaveHeight(wx, land->PixelToWorldY(80), 100.0f));
}

TEST(LandNormal, FlatGroundWallsOpenAirAndCancellingPixels) {
  auto land = MakeLandscape(512, 256);
  Fill(*land, 0, 200, 512, 256, kRock);
  Fill(*land, 300, 0, 512, 256, kRock);
  Settle(*land);
  bool bFailed = true;
  XVector3 n = land->GetLandNormalAt(land->PixelToWorldX(100), land->PixelToWorldY(190), 0.0f, -1.0f, &bFailed);
  EXPECT_FALSE(bFailed);
  // The columns either side cancel up to the rounding of the sum.
  EXPECT_NEAR(0.0f, n.x, 1e-6f);
  EXPECT_FLOAT_EQ(1.0f, n.y);
  EXPECT_EQ(0.0f, n.z);
  // From inside the ground backing out upwards, and without a direction.
  n = land->GetLandNormalAt(land->PixelToWorldX(100), land->PixelToWorldY(205), 0.0f, -3.0f, &bFailed);
  EXPECT_FALSE(bFailed);
  EXPECT_FLOAT_EQ(1.0f, n.y);
  n = land->GetLandNormalAt(land->PixelToWorldX(100), land->PixelToWorldY(190), 0.0f, 0.0f, nullptr);
  EXPECT_FLOAT_EQ(1.0f, n.y);
  // The wall met from the left.
  n = land->GetLandNormalAt(land->PixelToWorldX(290), land->PixelToWorldY(100), 1.0f, 0.0f, &bFailed);
  EXPECT_FALSE(bFailed);
  EXPECT_FLOAT_EQ(-1.0f, n.x);
  EXPECT_NEAR(0.0f, n.y, 1e-6f);
  // The corner between them faces up and left.
  n = land->GetLandNormalAt(land->PixelToWorldX(298), land->PixelToWorldY(198), 1.0f, -1.0f, &bFailed);
  EXPECT_FALSE(bFailed);
  EXPECT_LT(n.x, -0.3f);
  EXPECT_GT(n.y, 0.3f);
  EXPECT_NEAR(1.0f, std::hypot(n.x, n.y), 1e-5f);
  // Open air with nothing within 30 steps.
  n = land->GetLandNormalAt(land->PixelToWorldX(100), land->PixelToWorldY(100), 0.0f, -1.0f, &bFailed);
  EXPECT_TRUE(bFailed);
  EXPECT_EQ(0.0f, n.x);
  EXPECT_EQ(1.0f, n.y);
  // Land above and below a free centre cancels out: the direction reversed,
  // or nothing without a direction.
  Fill(*land, 0, 0, 512, 256, XColor4ub{0, 0, 0, 0});
  land->AddPixel(49, 60);
  land->AddPixel(49, 62);
  Settle(*land);
  n = land->GetLandNormalAt(land->PixelToWorldX(49), land->PixelToWorldY(62), 0.0f, -2.0f, &bFailed);
  EXPECT_TRUE(bFailed);
  EXPECT_EQ(0.0f, n.x);
  EXPECT_EQ(1.0f, n.y);
  n = land->GetLandNormalAt(land->PixelToWorldX(49), land->PixelToWorldY(62), 0.0f, 0.0f, &bFailed);
  EXPECT_TRUE(bFailed);
  EXPECT_EQ(0.0f, n.x);
  EXPECT_EQ(0.0f, n.y);
  // Points no level holds find nothing.
  n = land->GetLandNormalAt(kNaN, kNaN, kNaN, 1.0f, &bFailed);
  EXPECT_TRUE(bFailed);
}

}  // namespace
