// The landscape model: the geometry of a 2560 x 1280 level at 0.24 world
// units per pixel, the world/pixel/chunk conversions of the worked examples
// and their saturation for points no level holds, the collision mask as
// created, rebuilt from the image alpha and classified chunk by chunk,
// stale regions, density, the normal-directions table, the surface
// constants, and the life of a level from blank creation to destruction.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <set>

#include "LandscapeTestSupport.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCoord3fSet.h"
#include "XS/XOglTextureMap.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XZBufferWriteEnable.h"

using landtest::Fill;
using landtest::kRock;
using landtest::MakeLandscape;
using landtest::Settle;

namespace {

using landtest::kInf;
using landtest::kNaN;

// The expected numbers follow from square tiles of 128 pixels and chunks of 32 x 16 pixels. 2560 /
// 128 gives 20 tiles across and 2560 / 32 gives 80 chunks across, while 1280 / 16 gives 80 chunk
// rows. A chunk keeps one 32-bit mask word for each of its 16 pixel rows, so a chunk row holds 80
// x 16 words. World sizes are pixels times 0.24, as in 128 x 0.24 = 30.72 for a tile.
TEST(LandscapeGeometry, LevelValuesOfA2560By1280Level) {
  auto land = MakeLandscape();
  EXPECT_EQ(2560, land->GetImageWidth());
  EXPECT_EQ(1280, land->GetImageHeight());
  EXPECT_EQ(1279, land->GetBottomRow());
  EXPECT_EQ(20u, land->GetTilesAcross());
  EXPECT_EQ(10u, land->GetTilesDown());
  EXPECT_EQ(200u, land->GetTileCount());
  EXPECT_EQ(80u, land->GetChunksAcross());
  EXPECT_EQ(80u, land->GetChunkRows());
  EXPECT_EQ(6400u, land->GetChunkCount());
  EXPECT_EQ(80u * 16, land->GetMaskWordsPerChunkRow());
  EXPECT_FLOAT_EQ(614.4f, land->GetWorldWidth());
  EXPECT_FLOAT_EQ(307.2f, land->GetWorldHeight());
  EXPECT_FLOAT_EQ(30.72f, land->GetTileWorldWidth());
  EXPECT_FLOAT_EQ(30.72f, land->GetTileWorldHeight());
  EXPECT_FLOAT_EQ(0.24f, land->GetWorldUnitsPerPixelAcross());
  EXPECT_FLOAT_EQ(1.0f / 0.24f, land->GetPixelsPerWorldUnitDown());
  // A fresh landscape has no flags; the class starts at 0.02445.
  EXPECT_EQ(0u, land->GetFlags());
  // A landscape without a level reports -1 for its width and bottom row, so a caller can tell it
  // from a real size.
  PCLandscape fresh;
  EXPECT_FLOAT_EQ(0.02445f, fresh.GetBaseWorldUnitsPerPixel());
  EXPECT_EQ(-1, fresh.GetImageWidth());
  EXPECT_EQ(-1, fresh.GetBottomRow());
}

TEST(LandscapeGeometry, WorkedExamplesOfTheConversions) {
  auto land = MakeLandscape();
  struct Case {
    float wx, wy;
    int32_t px, row;
  };
  // World y runs up from the bottom edge and rows run down from the top, so the row is 1279 minus
  // the rounded height. For (10, 300), 10 / 0.24 = 41.67 rounds to 42, and 300 / 0.24 = 1250 gives
  // row 29. Results are not clamped: 614.3 / 0.24 = 2559.58 rounds to 2560, one past the last
  // column.
  const Case cases[] = {
      {0.0f, 0.0f, 0, 1279},       // the bottom-left corner
      {10.0f, 300.0f, 42, 29},     //
      {0.0f, 307.2f, 0, -1},       // the top edge lies above the image
      {614.3f, 0.0f, 2560, 1279},  // right of the image
      {-0.11f, 0.11f, 0, 1279},    // rounding to the nearest pixel
      {-0.13f, -0.13f, -1, 1280},  //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.px, land->WorldToPixelX(c.wx)) << c.wx;
    EXPECT_EQ(c.row, land->WorldToPixelRow(c.wy)) << c.wy;
  }
  EXPECT_FLOAT_EQ(10.08f, land->PixelToWorldX(42));
  EXPECT_FLOAT_EQ(300.0f, land->PixelToWorldY(29));
  // A chunk converts to its centre: 16 pixels x 0.24 = 3.84 across, and row 8 of the image, (1279
  // - 8) x 0.24 = 305.04, down.
  EXPECT_FLOAT_EQ(3.84f, land->GetChunkToLandX(0));
  EXPECT_FLOAT_EQ(305.04f, land->GetChunkToLandY(0));
  // Unlike the pixel conversions, the chunk conversion keeps a point above the level in the first
  // row. World y 400 lies at row 1279 - 1667 = -388, yet the answer is chunk row 0.
  EXPECT_EQ(1, land->GetLandToChunkX(10.0f));
  EXPECT_EQ(79, land->GetLandToChunkX(614.0f));
  EXPECT_EQ(1, land->GetLandToChunkY(300.0f));
  EXPECT_EQ(0, land->GetLandToChunkY(400.0f));
}

TEST(LandscapeGeometry, PointsNoLevelHoldsSaturateAndLieOutside) {
  auto land = MakeLandscape();
  // With every pixel solid, an answer of no land for one of these points can only mean that it was
  // taken as outside, not that it fell on a free pixel.
  Fill(*land, 0, 0, 2560, 1280, kRock);
  Settle(*land);
  const float values[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 3e9f, -3e9f};
  for (float v : values) {
    SCOPED_TRACE(v);
    const int32_t px = land->WorldToPixelX(v);
    EXPECT_TRUE(px < 0 || px >= 2560);
    // The value is widened before taking its absolute value, because the absolute value of the
    // lowest 32-bit integer does not fit in 32 bits.
    EXPECT_LE(std::abs((int64_t)px), (int64_t)BaseLandscape::kPixelLimit);
    const int32_t row = land->WorldToPixelRow(v);
    EXPECT_TRUE(row < 0 || row >= 1280);
    // Every point with a coordinate like that is outside: no land without
    // the cavern flag, land with it.
    EXPECT_EQ(0u, land->GetLandAt(v, 100.0f));
    EXPECT_EQ(0u, land->GetLandAt(100.0f, v));
    land->SetFlags(BaseLandscape::kFlagCavern);
    EXPECT_NE(0u, land->GetLandAt(v, 100.0f));
    EXPECT_NE(0u, land->GetLandAt(100.0f, v));
    land->SetFlags(0);
  }
  // NaN has no side of its own and goes to the low limit, the same result as minus infinity, so it
  // ends up left of or below the level.
  EXPECT_EQ(-BaseLandscape::kPixelLimit, BaseLandscape::RoundToPixel(kNaN));
  EXPECT_EQ(BaseLandscape::kPixelLimit, BaseLandscape::RoundToPixel(kInf));
  EXPECT_EQ(-BaseLandscape::kPixelLimit, BaseLandscape::RoundToPixel(-kInf));
  // Halves round up, not away from zero: -2.5 + 0.5 = -2 stays -2, while 2.5 becomes 3 further
  // down.
  EXPECT_EQ(-2, BaseLandscape::RoundToPixel(-2.5f));
  // Within the limits the rounding is floor(v + 0.5) in single precision.
  std::mt19937 random(17);
  // Random bit patterns, unlike random values from a range, reach every exponent, tiny and
  // negative numbers included. The fixed seed makes a failure repeatable.
  for (int i = 0; i < 200000; ++i) {
    float v;
    const uint32_t bits = (uint32_t)random();
    std::memcpy(&v, &bits, 4);
    // Written as a negated comparison so that NaN, for which every comparison is false, is skipped
    // too. The bound also keeps the expected value within int32_t, where the cast is defined.
    if (!(std::fabs(v) < 1e9f)) continue;
    ASSERT_EQ((int32_t)std::floor(v + 0.5f), BaseLandscape::RoundToPixel(v)) << v;
  }
  // These values sit where single precision itself decides the result. 0.49999997 + 0.5 rounds to
  // 1.0 before the floor, so the answer is 1 and not 0; likewise 16777215 + 0.5 becomes 16777216.
  // An implementation that rounds more exactly would differ here. The largest magnitudes lie at
  // and just below 2^30.
  for (float v : {-1073741824.0f, -1073741760.0f, 1073741760.0f, -0.5f, -0.49999997f, 0.49999997f, 8388607.5f,
                  -8388607.5f, 16777215.0f, -16777217.0f})
    EXPECT_EQ((int32_t)std::floor(v + 0.5f), BaseLandscape::RoundToPixel(v)) << v;
  EXPECT_EQ(-3, BaseLandscape::RoundToPixel(-2.6f));
  EXPECT_EQ(3, BaseLandscape::RoundToPixel(2.5f));
}

TEST(LandscapeMask, CreatedStaleAndEmptyUntilTheFirstUpdate) {
  auto land = MakeLandscape();
  ASSERT_TRUE(land->HasCollisionMap());
  for (uint32_t chunk = 0; chunk < 6400; ++chunk) {
    ASSERT_EQ(BaseLandscape::kChunkStale, land->GetChunkState(chunk)) << chunk;
    for (uint32_t row = 0; row < 16; ++row) ASSERT_EQ(0u, land->GetMaskWord(chunk, row));
  }
  // Solid image pixels written behind the mask's back are no land until
  // the update rebuilds the stale chunks from the image.
  for (int32_t x = 100; x < 140; ++x) land->SetImagePixel(x, 700, kRock);
  // A stale chunk answers from its words, still zero here, and not from the image.
  EXPECT_EQ(0u, land->GetLandAt(120, 700));
  land->UpdateCollisionMap();
  EXPECT_FALSE(landtest::AnyChunkIn(*land, BaseLandscape::kChunkStale));
  EXPECT_NE(0u, land->GetLandAt(120, 700));
  EXPECT_EQ(0u, land->GetLandAt(99, 700));
  EXPECT_EQ(0u, land->GetLandAt(140, 700));
  // Density counts chunks that hold any land, not land pixels. Columns 100 to 139 reach into chunk
  // columns 3 (96 to 127) and 4 (128 to 159), hence 2 of 6400.
  EXPECT_FLOAT_EQ(2.0f / 6400.0f, land->GetLandscapeDensity());
}

TEST(LandscapeMask, RebuildCountsAlphaAbove253AsLand) {
  auto land = MakeLandscape(256, 128);
  struct Case {
    uint8_t alpha;
    uint32_t state;
  };
  const Case cases[] = {{254, BaseLandscape::kChunkFull},
                        {255, BaseLandscape::kChunkFull},
                        {253, BaseLandscape::kChunkEmpty},
                        {0, BaseLandscape::kChunkEmpty}};
  for (const Case& c : cases) {
    SCOPED_TRACE((int)c.alpha);
    for (int32_t row = 0; row < 16; ++row)
      for (int32_t x = 32; x < 64; ++x) land->SetImagePixel(x, row, XColor4ub{1, 2, 3, c.alpha});
    // Width and height are added to the start to give the last pixel, so 31 and 15 cover exactly
    // chunk 1. With 32 and 16 the neighbouring chunks would be marked as well.
    land->DirtyRegion(32, 0, 31, 15);
    land->UpdateCollisionMap();
    EXPECT_EQ(c.state, land->GetChunkState(1));
    EXPECT_EQ(c.state == BaseLandscape::kChunkFull ? 0xFFFFFFFFu : 0u, land->GetMaskWord(1, 7));
  }
  // A mixed chunk keeps its bits, lowest bit leftmost.
  land->SetImagePixel(33, 2, XColor4ub{0, 0, 0, 254});
  land->SetImagePixel(63, 2, XColor4ub{0, 0, 0, 255});
  land->SetImagePixel(40, 3, XColor4ub{0, 0, 0, 200});
  // A region of size zero still marks the chunk that holds its point. The rebuild covers the whole
  // chunk, so the pixels written in row 2 are picked up although only row 3 was named.
  land->DirtyRegion(40, 3, 0, 0);
  land->UpdateCollisionMap();
  EXPECT_EQ(BaseLandscape::kChunkMixed, land->GetChunkState(1));
  EXPECT_EQ(0x80000002u, land->GetMaskWord(1, 2));
  EXPECT_EQ(0u, land->GetMaskWord(1, 3));
  // The land test of a mixed chunk gives the pixel's bit.
  EXPECT_EQ(0x80000000u, land->GetLandAt(63, 2));
  EXPECT_EQ(2u, land->GetLandAt(33, 2));
}

TEST(LandscapeMask, DirtyRegionMarksInclusiveChunkRanges) {
  struct Case {
    int32_t x, row, width, height;
    std::set<std::pair<uint32_t, uint32_t>> chunks;  // (column, row)
  };
  // Both ends are turned into chunks and clamped to the grid, so a region wholly outside marks the
  // nearest edge chunk: x 5000 gives column 79. In the last case the end, 100 - 80 = 20, falls in
  // column 0, before the start column 3, and the empty range marks nothing.
  const Case cases[] = {
      {32, 16, 32, 16, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {-40, -20, 10, 10, {{0, 0}}},
      {0, 0, 31, 15, {{0, 0}}},
      {2550, 1270, 100, 100, {{79, 79}}},
      {5000, 10, 4, 4, {{79, 0}}},
      {100, 100, -80, 0, {}},
  };
  auto land = MakeLandscape();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.row << ", " << c.width << ", " << c.height);
    // Chunks begin stale and each case adds stale marks, so the map has to be cleared before only
    // the new marks can be seen.
    land->ClearCollisionMap();
    land->DirtyRegion(c.x, c.row, c.width, c.height);
    std::set<std::pair<uint32_t, uint32_t>> marked;
    for (uint32_t i = 0; i < land->GetChunkCount(); ++i)
      if (land->GetChunkState(i) == BaseLandscape::kChunkStale) marked.insert({i % 80, i / 80});
    EXPECT_EQ(c.chunks, marked);
  }
}

TEST(LandscapeMask, OneEditedChunkIsClassifiedPerUpdateLowestFirst) {
  auto land = MakeLandscape();
  // The first update rebuilds the stale chunks. Without it the edits below would not be the only
  // work waiting for the later updates.
  land->UpdateCollisionMap();
  // Chunk (5, 3) full, chunk (2, 40) given one pixel.
  Fill(*land, 5 * 32, 3 * 16, 6 * 32, 4 * 16, kRock);
  land->AddPixel(2 * 32 + 7, 40 * 16 + 9);
  // Chunks are numbered row by row: chunk (5, 3) is 245 and chunk (2, 40) is 3202. The lower
  // number is why the full chunk is classified first, although both were edited before the update.
  const uint32_t full = 3 * 80 + 5;
  const uint32_t mixed = 40 * 80 + 2;
  EXPECT_EQ(BaseLandscape::kChunkEdited, land->GetChunkState(full));
  EXPECT_EQ(BaseLandscape::kChunkEdited, land->GetChunkState(mixed));
  // Edited chunks answer from their words at once.
  EXPECT_NE(0u, land->GetLandAt(2 * 32 + 7, 40 * 16 + 9));
  land->UpdateCollisionMap();
  EXPECT_EQ(BaseLandscape::kChunkFull, land->GetChunkState(full));
  EXPECT_EQ(BaseLandscape::kChunkEdited, land->GetChunkState(mixed));
  land->Update();
  EXPECT_EQ(BaseLandscape::kChunkMixed, land->GetChunkState(mixed));
  // Removing every pixel of the full chunk empties it at its next update.
  for (int32_t row = 48; row < 64; ++row)
    for (int32_t x = 160; x < 192; ++x) land->RemovePixel(x, row, 0);
  land->UpdateCollisionMap();
  EXPECT_EQ(BaseLandscape::kChunkEmpty, land->GetChunkState(full));
  // Only the chunk with the single added pixel still holds land, and it counts as much as a full
  // one would.
  EXPECT_FLOAT_EQ(1.0f / 6400.0f, land->GetLandscapeDensity());
}

TEST(LandscapeMask, ClassifyingAllChunksSettlesThemWhateverUpdatesCameBefore) {
  // Two landscapes with the same edits and stale region, one updated a few
  // times before: after classifying all chunks their states agree, and so
  // do the column scans, whose step cost depends on the states.
  auto a = MakeLandscape();
  auto b = MakeLandscape();
  for (BaseLandscape* land : {a.get(), b.get()}) {
    land->UpdateCollisionMap();
    Fill(*land, 0, 600, 2560, 1280, kRock);
    land->AddPixel(300, 100);
    for (int32_t x = 640; x < 700; ++x) land->SetImagePixel(x, 500, kRock);
    land->DirtyRegion(640, 500, 60, 0);
  }
  // The fill from row 600 touches chunk rows 37 to 79, 43 x 80 = 3440 edited chunks. At one chunk
  // an update, 40 updates leave most of them edited, so the two landscapes are bound to differ at
  // this point.
  for (uint32_t i = 0; i < 40; ++i) a->Update();
  uint32_t differing = 0;
  for (uint32_t chunk = 0; chunk < 6400; ++chunk) differing += a->GetChunkState(chunk) != b->GetChunkState(chunk);
  EXPECT_NE(0u, differing);
  a->ClassifyAllChunks();
  // This landscape has had no update since its edits, so the call must itself rebuild the stale
  // chunks from the image before it classifies them.
  b->ClassifyAllChunks();
  for (uint32_t chunk = 0; chunk < 6400; ++chunk) {
    ASSERT_EQ(a->GetChunkState(chunk), b->GetChunkState(chunk)) << chunk;
    ASSERT_NE(BaseLandscape::kChunkEdited, a->GetChunkState(chunk)) << chunk;
    ASSERT_NE(BaseLandscape::kChunkStale, a->GetChunkState(chunk)) << chunk;
  }
  // The divisions are integer divisions and run left to right: 100 / 16 is chunk row 6, so the
  // index is 6 x 80 + 9 = 489. Multiplying first would give another chunk.
  EXPECT_EQ(BaseLandscape::kChunkMixed, a->GetChunkState(100 / 16 * 80 + 300 / 32));
  EXPECT_EQ(BaseLandscape::kChunkMixed, a->GetChunkState(500 / 16 * 80 + 640 / 32));
  EXPECT_EQ(BaseLandscape::kChunkFull, a->GetChunkState(40 * 80 + 7));
  EXPECT_EQ(BaseLandscape::kChunkEmpty, a->GetChunkState(0));
  EXPECT_NE(0u, a->GetLandAt(650, 500));
  // The scans start at world y 250, pixel row 237. The column at x 160 is pixel 667, which crosses
  // the stripe at row 500 before the ground at row 600; the other columns meet only the ground, as
  // the pixel added at row 100 lies above the start.
  for (float depth : {10.0f, 20.0f, 40.0f, 80.0f, 200.0f})
    for (float x : {10.0f, 72.0f, 160.0f, 600.0f}) {
      SCOPED_TRACE(testing::Message() << x << " " << depth);
      EXPECT_EQ(a->GetYCastDown(x, 250.0f, depth), b->GetYCastDown(x, 250.0f, depth));
    }
}

TEST(LandscapeMask, NormalDirectionsPointTowardsTheCentre) {
  auto land = MakeLandscape(128, 128);
  const XVector2f* pTable = land->GetNormalDirections();
  ASSERT_NE(nullptr, pTable);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      // The table is a 5 x 5 grid stored row by row, with the centre at index 12.
      const XVector2f& e = pTable[(dy + 2) * 5 + (dx + 2)];
      // The centre has no direction and must hold zeros. The angle formula would give (1, 0) for
      // it, because atan2(0, 0) is 0.
      if (dx == 0 && dy == 0) {
        EXPECT_EQ(0.0f, e.x);
        EXPECT_EQ(0.0f, e.y);
        continue;
      }
      // From the pixel at the offset (rows counting down) towards the
      // centre, y up: the angle of (-dx, dy).
      const double angle = std::atan2((double)dy, (double)-dx);
      EXPECT_NEAR(std::cos(angle), e.x, 1e-6) << dx << ", " << dy;
      EXPECT_NEAR(std::sin(angle), e.y, 1e-6) << dx << ", " << dy;
    }
  // Entry 0 is the offset two left and two up. The centre lies to its right and below, so x is
  // positive and y, counted upwards, is negative.
  EXPECT_NEAR(0.7071f, pTable[0].x, 1e-4f);
  EXPECT_NEAR(-0.7071f, pTable[0].y, 1e-4f);
  EXPECT_NEAR(0.4472f, pTable[1].x, 1e-4f);
  EXPECT_NEAR(-0.8944f, pTable[1].y, 1e-4f);
  // Compared exactly: the entry must hold a true zero, where the cosine of a computed right angle
  // would leave a tiny remainder.
  EXPECT_EQ(0.0f, pTable[2].x);
  EXPECT_EQ(-1.0f, pTable[2].y);
}

TEST(LandscapeSurface, Constants) {
  PCLandscape land;
  EXPECT_EQ(0.02f, land.GetDefaultLandFriction());
  EXPECT_EQ(1.0f, land.GetDefaultLandRestitution());
  EXPECT_EQ(-1.0f, land.GetLowLandFriction());
  // The upper limit is the largest float below 0.4, so a comparison that includes the limit still
  // excludes 0.4f itself. Replacing it with 0.4f would change the result at that one value.
  EXPECT_EQ(std::nextafter(0.4f, 0.0f), land.GetHighLandFriction());
  EXPECT_NE(0.4f, land.GetHighLandFriction());
  EXPECT_EQ(0.02f, land.GetSurfaceFriction());
  EXPECT_EQ(1.0f, land.GetSurfaceRestitution());
}

TEST(LandscapeLifecycle, BlankLandscapesOfRefusedSizesChangeNothing) {
  auto land = MakeLandscape(256, 128);
  // A side must be a non-zero multiple of 128, and the grid may have at most 481 tiles. 128 * 481
  // by 256 has valid sides but needs 481 x 2 = 962 tiles. 0xFFFFFF80 is a multiple of 128 too, and
  // checks that a huge size is refused and does not wrap. The grid accepted below, 37 x 13, is
  // exactly 481.
  const uint32_t refused[][2] = {{0, 128}, {128, 0}, {200, 128}, {128, 130}, {128 * 481, 256}, {0xFFFFFF80u, 128}};
  for (const auto& size : refused) {
    // Starts as true so that the check below fails unless the refused call really returned false.
    bool bMade = true;
    const std::string log =
        landtest::Logged([&] { bMade = land->CreateBlankLandscape(size[0], size[1], true, kRock); });
    EXPECT_FALSE(bMade) << size[0] << " x " << size[1];
    EXPECT_NE(std::string::npos, log.find("no blank landscape"));
    EXPECT_EQ(256, land->GetImageWidth());
    EXPECT_EQ(2u, land->GetTileCount());
  }
  // The largest grid the region slots allow.
  auto big = MakeLandscape(128 * 37, 128 * 13);
  EXPECT_EQ(481u, big->GetTileCount());
}

TEST(LandscapeLifecycle, ABlankLevelHasNamedZeroTilesAndItsGeometry) {
  auto land = MakeLandscape();
  XPCBitmapLandscape* pLevel = land->GetLevelContainer();
  ASSERT_NE(nullptr, pLevel);
  EXPECT_EQ(2560u, pLevel->GetWidth());
  EXPECT_EQ(1280u, pLevel->GetHeight());
  ASSERT_EQ(200u, pLevel->GetImageChunks().GetCount());
  ASSERT_EQ(200u, pLevel->GetGeometryChunks().GetCount());
  EXPECT_EQ(kUpdateModeStatic, pLevel->GetBoundMode());
  EXPECT_GT(pLevel->GetBounds().Radius, 1e8f);
  for (uint32_t k = 0; k < 200; ++k) {
    XImage* pImage = land->GetTileImage(k);
    ASSERT_NE(nullptr, pImage);
    char name[32];
    std::snprintf(name, sizeof(name), "Landscape(%u,%u)", k % 20, k / 20);
    EXPECT_STREQ(name, pImage->GetName().c_str());
    EXPECT_EQ(kImageFormat_A8R8G8B8, pImage->GetFormat());
    // 128 x 128 pixels of 4 bytes make 65536 bytes, and one row of 128 pixels makes the stride of
    // 512.
    ASSERT_EQ(65536u, pImage->GetData().GetCount());
    ASSERT_EQ(1u, pImage->GetStrides().GetCount());
    EXPECT_EQ(512u, pImage->GetStrides()[0]);
    EXPECT_EQ(0u, pImage->GetOffsets()[0]);
    for (uint32_t i = 0; i < 65536; ++i) ASSERT_EQ(0, pImage->GetData()[i]) << k << ": " << i;
  }
  // Tile 21 (column 1, row 1): its quad from x 30.72 to 61.44 and y 245.76
  // to 276.48, texture row 0 at the top.
  XTriangleStripSet* pStrip = pLevel->GetGeometryChunks()[21];
  ASSERT_NE(nullptr, pStrip);
  EXPECT_EQ(1u, pStrip->GetPrimitiveCount());
  ASSERT_EQ(1u, pStrip->GetStripLength().GetCount());
  // The strip uses the first five of the six vertices. The repeated first vertex makes the first
  // triangle empty, and the next two triangles form the quad. The sixth vertex is stored but lies
  // past the end of the strip.
  EXPECT_EQ(5, pStrip->GetStripLength()[0]);
  const XCoord3fSet* pCoords = static_cast<const XCoord3fSet*>(pStrip->GetCoordSet());
  const XTexCoord2fSet* pUvs = static_cast<const XTexCoord2fSet*>(pStrip->GetTexCoordSet());
  ASSERT_EQ(6u, pCoords->GetCoord().GetCount());
  const float x0 = 30.72f, x1 = 61.44f, y0 = 245.76f, y1 = 276.48f;
  const float expected[6][4] = {{x0, y0, 0, 1}, {x0, y0, 0, 1}, {x0, y1, 0, 0},
                                {x1, y0, 1, 1}, {x1, y1, 1, 0}, {x1, y1, 1, 1}};
  for (int v = 0; v < 6; ++v) {
    EXPECT_NEAR(expected[v][0], pCoords->GetCoord()[v].x, 1e-3f) << v;
    EXPECT_NEAR(expected[v][1], pCoords->GetCoord()[v].y, 1e-3f) << v;
    EXPECT_EQ(0.0f, pCoords->GetCoord()[v].z);
    EXPECT_EQ(expected[v][2], pUvs->GetTexCoord()[v].x) << v;
    EXPECT_EQ(expected[v][3], pUvs->GetTexCoord()[v].y) << v;
  }
  // The tiles share one blend mode (source alpha, one minus source alpha)
  // and one depth-write switch (off); clamped texture addressing.
  XSimpleShader* p0 = static_cast<XSimpleShader*>(pLevel->GetImageChunks()[0]);
  XSimpleShader* p1 = static_cast<XSimpleShader*>(pLevel->GetImageChunks()[199]);
  ASSERT_EQ(2u, p0->GetAttributes().GetCount());
  // This compares pointers, so it shows that the first and last tile hold the same object and not
  // equal copies. A change made through one tile's attribute therefore shows on the other.
  EXPECT_EQ(p0->GetAttributes()[0], p1->GetAttributes()[0]);
  // The casts are unchecked and rely on the order of the attributes, blend mode first and depth
  // write second. A new order would make them read the wrong type.
  const XBlendModeGL* pBlend = static_cast<const XBlendModeGL*>(p0->GetAttributes()[0]);
  EXPECT_EQ(kBlendFactorSrcAlpha, pBlend->GetSourceFactor());
  EXPECT_EQ(kBlendFactorOneMinusSrcAlpha, pBlend->GetDestFactor());
  EXPECT_FALSE(static_cast<const XZBufferWriteEnable*>(p0->GetAttributes()[1])->GetEnable());
  const XOglTextureMap* pMap = static_cast<const XOglTextureMap*>(p1->GetTextureStages()[0]);
  EXPECT_TRUE(pMap->GetEnable());
  EXPECT_EQ(kAddressModeClamp, pMap->GetAddressModeS());
  EXPECT_EQ(kAddressModeClamp, pMap->GetAddressModeT());
  EXPECT_EQ(land->GetTileImage(199), pMap->GetTexture());
  ASSERT_NE(nullptr, land->GetLandscapeShape());
}

TEST(LandscapeLifecycle, SameSizeBlankLandscapeReusesTheLevel) {
  auto land = MakeLandscape();
  XPCBitmapLandscape* pLevel = land->GetLevelContainer();
  land->SetPixel(5, 5, kRock);
  land->StoreRegion(0, 0, 1, 1, 0);
  ASSERT_NE(nullptr, land->GetStoredRegion(0, 0));
  // Without clearing nothing changes but the stored regions.
  EXPECT_TRUE(land->CreateBlankLandscape(2560, 1280, false, XColor4ub{1, 2, 3, 4}));
  EXPECT_EQ(pLevel, land->GetLevelContainer());
  EXPECT_EQ(255, land->GetImagePixel(5, 5).a);
  EXPECT_NE(0u, land->GetLandAt(5, 5));
  EXPECT_EQ(nullptr, land->GetStoredRegion(0, 0));
  // Clearing fills every pixel with the colour and empties the mask.
  const XColor4ub colour = {10, 20, 30, 255};
  EXPECT_TRUE(land->CreateBlankLandscape(2560, 1280, true, colour));
  EXPECT_EQ(pLevel, land->GetLevelContainer());
  for (uint32_t k = 0; k < 200; ++k) {
    const uint8_t* p = land->GetTileImage(k)->GetData().GetData();
    for (uint32_t i = 0; i < 65536; i += 4)
      ASSERT_TRUE(p[i] == 10 && p[i + 1] == 20 && p[i + 2] == 30 && p[i + 3] == 255) << k << ": " << i;
  }
  // Image and mask disagree on purpose here: every pixel now has alpha 255, yet no chunk is stale,
  // so the mask stays empty until a region is marked.
  EXPECT_EQ(0u, land->GetLandAt(5, 5));
  EXPECT_EQ(BaseLandscape::kChunkEmpty, land->GetChunkState(0));
  // The mask follows the image once the region is marked stale.
  land->DirtyRegion(0, 0, 2560, 1280);
  land->UpdateCollisionMap();
  EXPECT_FLOAT_EQ(1.0f, land->GetLandscapeDensity());
  land->ClearLevel();
  EXPECT_EQ(0, land->GetImagePixel(100, 100).a);
  EXPECT_EQ(0, land->GetImagePixel(100, 100).r);
  EXPECT_FLOAT_EQ(0.0f, land->GetLandscapeDensity());
}

TEST(LandscapeLifecycle, AnotherSizeReplacesTheLevelAndDestroyLeavesNoLand) {
  auto land = MakeLandscape();
  Fill(*land, 0, 0, 128, 128, kRock);
  Settle(*land);
  land->SetFlags(BaseLandscape::kFlagCavern);
  // A new size builds a new level even without clearing. Its pixels start at zero and not at the
  // given colour, the flags are reset, and 4 x 2 tiles result.
  EXPECT_TRUE(land->CreateBlankLandscape(512, 256, false, kRock));
  EXPECT_EQ(512, land->GetImageWidth());
  EXPECT_EQ(8u, land->GetTileCount());
  EXPECT_EQ(0u, land->GetFlags());
  EXPECT_EQ(0, land->GetImagePixel(5, 5).a);
  land->DestroyLevel();
  EXPECT_EQ(nullptr, land->GetLevelContainer());
  EXPECT_FALSE(land->HasCollisionMap());
  EXPECT_EQ(nullptr, land->GetTileImage(0));
  // The geometry values outlive the level; every point answers as outside.
  EXPECT_EQ(512, land->GetImageWidth());
  EXPECT_EQ(0u, land->GetLandAt(5, 5));
  // Painting returns 0, as it does for a pixel outside the image, and the ground search gives -1
  // for no ground.
  EXPECT_EQ(0, land->AddPixel(5, 5));
  EXPECT_EQ(-1, land->GetGroundLevel(5, 0, 1000));
  land->SetFlags(BaseLandscape::kFlagCavern);
  EXPECT_NE(0u, land->GetLandAt(5, 5));
  // With no mask left, both calls must return without touching one, and the density is 0 although
  // the geometry values still describe a grid.
  land->UpdateCollisionMap();
  land->DirtyRegion(0, 0, 10, 10);
  EXPECT_FLOAT_EQ(0.0f, land->GetLandscapeDensity());
}

TEST(LandscapeLifecycle, PathsAndConvertFlag) {
  PCLandscape land;
  EXPECT_TRUE(land.GetLevelFolder().IsEmpty());
  EXPECT_FALSE(land.GetConvertOnLoad());
  // The three folders differ, so a mix-up in the order of the arguments (level, second level,
  // working) would show in the checks.
  land.SetPaths("common:/Levels/PC", "common:/Levels/VAZ", "common:/Working");
  EXPECT_STREQ("common:/Levels/PC", land.GetLevelFolder().c_str());
  EXPECT_STREQ("common:/Levels/VAZ", land.GetSecondLevelFolder().c_str());
  EXPECT_STREQ("common:/Working", land.GetWorkingFolder().c_str());
}

}  // namespace
