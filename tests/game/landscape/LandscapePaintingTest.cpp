// Painting: single pixels set, added, removed and tinted with image, mask
// bit and chunk state kept in step; the no-cut and cavern flags; discs cut
// by the midpoint circle and its inner square (checked against the disc's
// own definition), explosions storing the tiles under them first, and
// softened edges; and the image-side pixel operations of the tiles.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <vector>

#include "LandscapeTestSupport.h"

using landtest::Fill;
using landtest::kRock;
using landtest::MakeLandscape;
using landtest::Settle;

namespace {

bool SameColour(XColor4ub a, XColor4ub b) { return std::memcmp(&a, &b, 4) == 0; }

uint32_t ChunkOf(const BaseLandscape& land, int32_t x, int32_t row) {
  return (uint32_t)(row / 16) * land.GetChunksAcross() + (uint32_t)(x / 32);
}

TEST(PixelPainting, SetPixelMakesLandAboveAlpha253) {
  auto land = MakeLandscape(256, 128);
  Settle(*land);
  struct Case {
    uint8_t alpha;
    bool bLand;
  };
  for (const Case& c : {Case{253, false}, Case{254, true}, Case{255, true}, Case{0, false}}) {
    SCOPED_TRACE((int)c.alpha);
    const XColor4ub colour = {11, 22, 33, c.alpha};
    EXPECT_EQ(1, land->SetPixel(40, 20, colour));
    EXPECT_EQ(c.bLand, land->GetLandAt(40, 20) != 0);
    EXPECT_TRUE(SameColour(colour, land->GetImagePixel(40, 20)));
    EXPECT_TRUE(SameColour(colour, land->GetPixelColor(40, 20)));
    EXPECT_EQ(BaseLandscape::kChunkEdited, land->GetChunkState(ChunkOf(*land, 40, 20)));
  }
  const int32_t outside[][2] = {{-1, 0}, {256, 0}, {0, -1}, {0, 128}, {INT32_MAX, INT32_MIN}};
  for (const auto& p : outside) {
    EXPECT_EQ(0, land->SetPixel(p[0], p[1], kRock));
    EXPECT_EQ(0, land->AddPixel(p[0], p[1]));
    EXPECT_EQ(0, land->RemovePixel(p[0], p[1], 0));
    EXPECT_TRUE(SameColour(XColor4ub{0, 0, 0, 0}, land->GetPixelColor(p[0], p[1])));
  }
}

TEST(PixelPainting, AddAndRemoveWithTheNoCutFlag) {
  auto land = MakeLandscape(256, 128);
  Settle(*land);
  land->SetImagePixel(10, 10, XColor4ub{1, 2, 3, 0});
  EXPECT_EQ(1, land->AddPixel(10, 10));
  EXPECT_TRUE(SameColour(XColor4ub{1, 2, 3, 255}, land->GetImagePixel(10, 10)));
  EXPECT_NE(0u, land->GetLandAt(10, 10));
  Settle(*land);
  // Under no-cut nothing is removed, but land is still added.
  land->SetFlags(BaseLandscape::kFlagNoCut);
  EXPECT_EQ(1, land->RemovePixel(10, 10, 0));
  EXPECT_EQ(1, land->RemovePixel(-5, -5, 0));
  EXPECT_EQ(255, land->GetImagePixel(10, 10).a);
  EXPECT_NE(0u, land->GetLandAt(10, 10));
  EXPECT_EQ(BaseLandscape::kChunkMixed, land->GetChunkState(0));
  EXPECT_EQ(1, land->AddPixel(11, 10));
  EXPECT_NE(0u, land->GetLandAt(11, 10));
  land->Explosion(2.4f, 28.0f, 5.0f, 0);
  EXPECT_NE(0u, land->GetLandAt(10, 10));
  EXPECT_EQ(nullptr, land->GetStoredRegion(0, 0));
  land->SetFlags(0);
  // Removing a free pixel still marks its chunk and empties its alpha.
  Settle(*land);
  land->SetImagePixel(40, 40, XColor4ub{7, 8, 9, 200});
  EXPECT_EQ(1, land->RemovePixel(40, 40, 0));
  EXPECT_TRUE(SameColour(XColor4ub{7, 8, 9, 0}, land->GetImagePixel(40, 40)));
  EXPECT_EQ(BaseLandscape::kChunkEdited, land->GetChunkState(ChunkOf(*land, 40, 40)));
}

TEST(PixelPainting, RemovePixelWithAColourRepaintsSolidPixels) {
  auto land = MakeLandscape(256, 128);
  Settle(*land);
  const uint32_t scorch = 0x80102030u;  // bytes 0x30, 0x20, 0x10, alpha 0x80
  // A land pixel of alpha 255 takes the colour and stops being land.
  land->SetPixel(50, 50, XColor4ub{200, 200, 200, 255});
  EXPECT_EQ(1, land->RemovePixel(50, 50, scorch));
  EXPECT_TRUE(SameColour(XColor4ub{0x30, 0x20, 0x10, 0x80}, land->GetImagePixel(50, 50)));
  EXPECT_EQ(0u, land->GetLandAt(50, 50));
  // A land pixel of alpha 254 is emptied, colour kept.
  land->SetPixel(51, 50, XColor4ub{200, 100, 50, 254});
  EXPECT_EQ(1, land->RemovePixel(51, 50, scorch));
  EXPECT_TRUE(SameColour(XColor4ub{200, 100, 50, 0}, land->GetImagePixel(51, 50)));
  // A pixel that was no land keeps its image.
  land->SetPixel(52, 50, XColor4ub{9, 9, 9, 100});
  Settle(*land);
  EXPECT_EQ(1, land->RemovePixel(52, 50, scorch));
  EXPECT_TRUE(SameColour(XColor4ub{9, 9, 9, 100}, land->GetImagePixel(52, 50)));
  EXPECT_EQ(BaseLandscape::kChunkEdited, land->GetChunkState(ChunkOf(*land, 52, 50)));
}

TEST(PixelPainting, BlendPixelTintsLandOnly) {
  auto land = MakeLandscape(256, 128);
  Settle(*land);
  land->SetPixel(60, 60, XColor4ub{255, 128, 7, 255});
  land->SetPixel(61, 60, XColor4ub{255, 128, 7, 255});
  land->SetPixel(62, 60, XColor4ub{255, 128, 7, 254});
  Settle(*land);
  struct Case {
    int32_t x;
    uint32_t colour;
    XColor4ub expected;
  };
  const Case cases[] = {
      // Alpha 0: each byte p x 255 div 256.
      {60, 0x00FFFFFFu, {254, 127, 6, 255}},
      // Fully opaque: at most 254 a byte.
      {61, 0xFF0000FFu, {254, 0, 0, 255}},
      // Half: (p x 127 + c x 128) div 256, alpha kept.
      {62,
       0x80204060u,
       {(255 * 127 + 0x60 * 128) / 256, (128 * 127 + 0x40 * 128) / 256, (7 * 127 + 0x20 * 128) / 256, 254}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(1, land->BlendPixel(c.x, 60, c.colour));
    const XColor4ub p = land->GetImagePixel(c.x, 60);
    EXPECT_TRUE(SameColour(c.expected, p))
        << c.x << ": " << (int)p.r << " " << (int)p.g << " " << (int)p.b << " " << (int)p.a;
  }
  // Mask and states are not touched.
  EXPECT_EQ(BaseLandscape::kChunkMixed, land->GetChunkState(ChunkOf(*land, 60, 60)));
  // A free pixel: 1, nothing changes.
  land->SetImagePixel(70, 60, XColor4ub{5, 5, 5, 100});
  EXPECT_EQ(1, land->BlendPixel(70, 60, 0xFF000000u));
  EXPECT_TRUE(SameColour(XColor4ub{5, 5, 5, 100}, land->GetImagePixel(70, 60)));
  // Outside: 1, or 0 with the cavern flag.
  EXPECT_EQ(1, land->BlendPixel(-1, 0, 0xFF000000u));
  land->SetFlags(BaseLandscape::kFlagCavern);
  EXPECT_EQ(0, land->BlendPixel(-1, 0, 0xFF000000u));
}

// The pixels within the disc, and those the cut may touch at most.
std::set<std::pair<int, int>> Removed(const BaseLandscape& land, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  std::set<std::pair<int, int>> out;
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x)
      if (!land.GetLandAt(x, y)) out.insert({x, y});
  return out;
}

TEST(Circles, SinglePixelAndSmallDiscs) {
  auto land = MakeLandscape(256, 128);
  Fill(*land, 0, 0, 256, 128, kRock);
  Settle(*land);
  land->DrawCircle(10, 10, 0, 0, 1, false);
  EXPECT_EQ((std::set<std::pair<int, int>>{{10, 10}}), Removed(*land, 0, 0, 40, 40));
  EXPECT_EQ(10, land->GetCircleCentreX());
  EXPECT_EQ(0, land->GetCircleRadius());
  // Radius 5: the inner square spans 7 to 13 (3 either side) and the spans
  // cover the rest of the disc.
  Fill(*land, 0, 0, 40, 40, kRock);
  land->DrawCircle(20, 20, 5, 5, 1, true);
  const auto rim = Removed(*land, 0, 0, 40, 40);
  EXPECT_EQ(0u, land->GetLandAt(25, 20));
  EXPECT_EQ(0u, land->GetLandAt(20, 15));
  EXPECT_NE(0u, land->GetLandAt(20, 20)) << "without the fill the centre stays";
  Fill(*land, 0, 0, 40, 40, kRock);
  land->DrawCircle(20, 20, 5, 5, 1, false);
  const auto disc = Removed(*land, 0, 0, 40, 40);
  for (int y = 17; y <= 23; ++y)
    for (int x = 17; x <= 23; ++x) EXPECT_TRUE(disc.count({x, y})) << x << ", " << y;
  for (const auto& p : rim) EXPECT_TRUE(disc.count(p));
  EXPECT_GT(disc.size(), rim.size());
}

TEST(Circles, CutDiscsMatchTheirRadius) {
  auto land = MakeLandscape(512, 256);
  for (int32_t r : {1, 2, 3, 5, 8, 13, 30, 61}) {
    SCOPED_TRACE(r);
    Fill(*land, 0, 0, 512, 256, kRock);
    land->DrawCircle(200, 128, r, r, 1, false);
    // Every pixel within the radius is cut, and none beyond r + 0.5.
    for (int32_t y = 128 - r - 2; y <= 128 + r + 2; ++y)
      for (int32_t x = 200 - r - 2; x <= 200 + r + 2; ++x) {
        const double d = std::hypot(x - 200, y - 128);
        const bool bCut = land->GetLandAt(x, y) == 0;
        if (d <= r - 0.5) {
          EXPECT_TRUE(bCut) << x << ", " << y;
        }
        if (d > r + 0.5) {
          EXPECT_FALSE(bCut) << x << ", " << y;
        }
        if (bCut) {
          EXPECT_EQ(0, land->GetImagePixel(x, y).a);
        }
      }
    // The cut is symmetric about both axes and the diagonals.
    for (int32_t dy = -r; dy <= r; ++dy)
      for (int32_t dx = -r; dx <= r; ++dx) {
        const bool a = land->GetLandAt(200 + dx, 128 + dy) == 0;
        EXPECT_EQ(a, land->GetLandAt(200 - dx, 128 + dy) == 0);
        EXPECT_EQ(a, land->GetLandAt(200 + dx, 128 - dy) == 0);
        EXPECT_EQ(a, land->GetLandAt(200 + dy, 128 + dx) == 0);
      }
  }
}

TEST(Circles, DiscsOutsideOrAcrossTheEdgeAndTheAddingModes) {
  auto land = MakeLandscape(256, 128);
  Fill(*land, 0, 0, 256, 128, kRock);
  Settle(*land);
  land->DrawCircle(100, 60, 3, 3, 1, false);
  // A disc wholly left of the image changes nothing, the stored centre
  // included.
  land->DrawCircle(-20, 60, 10, 10, 1, false);
  EXPECT_EQ(100, land->GetCircleCentreX());
  EXPECT_EQ(3, land->GetCircleRadius());
  EXPECT_NE(0u, land->GetLandAt(0, 60));
  // Across the corner only the part inside is cut.
  land->DrawCircle(0, 0, 6, 6, 1, false);
  EXPECT_EQ(0u, land->GetLandAt(0, 0));
  EXPECT_EQ(0u, land->GetLandAt(4, 4));
  EXPECT_NE(0u, land->GetLandAt(7, 7));
  // Radii no level needs are refused; a far centre with a large radius
  // cuts the arc that reaches the image.
  land->DrawCircle(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 1, true);
  land->DrawCircle(100, 60, BaseLandscape::kMaxCircleRadius + 1, 0, 1, false);
  EXPECT_NE(0u, land->GetLandAt(200, 100));
  EXPECT_EQ(6, land->GetCircleRadius());
  land->DrawCircle(-60000, 50, 60010, 10, 1, true);
  EXPECT_EQ(0u, land->GetLandAt(10, 50));
  EXPECT_EQ(0u, land->GetLandAt(9, 50));
  EXPECT_NE(0u, land->GetLandAt(11, 50));
  // Mode 0 adds a disc; mode 2 adds its spans and removes its square.
  Fill(*land, 0, 0, 256, 128, XColor4ub{0, 0, 0, 0});
  land->DrawCircle(50, 50, 6, 6, 0, false);
  EXPECT_NE(0u, land->GetLandAt(50, 50));
  EXPECT_NE(0u, land->GetLandAt(56, 50));
  EXPECT_EQ(0u, land->GetLandAt(57, 50));
  land->DrawCircle(50, 50, 6, 6, 2, false);
  EXPECT_EQ(0u, land->GetLandAt(50, 50));
  EXPECT_NE(0u, land->GetLandAt(56, 50));
}

TEST(Explosions, StoreTheTilesUnderTheDiscThenCut) {
  auto land = MakeLandscape(512, 384);
  Fill(*land, 0, 0, 512, 384, kRock);
  Settle(*land);
  // World (30, 60) is pixel (125, 133): radius 6 world is 24 pixels
  // (truncated), reaching tiles (0..1, 0..1).
  land->SetCurrentRegionSet(2);
  const std::vector<uint8_t> before(land->GetTileImage(5)->GetData().GetData(),
                                    land->GetTileImage(5)->GetData().GetData() + 65536);
  land->Explosion(30.0f, 60.0f, 6.0f, 0);
  std::set<uint32_t> stored;
  for (uint32_t set = 0; set < 3; ++set)
    for (uint32_t tile = 0; tile < BaseLandscape::kMaxTiles; ++tile)
      if (land->GetStoredRegion(set, tile)) stored.insert(set * 1000 + tile);
  EXPECT_EQ((std::set<uint32_t>{2000, 2001, 2004, 2005}), stored);
  // The copies hold the tiles as they were before the cut.
  EXPECT_EQ(0, std::memcmp(before.data(), land->GetStoredRegion(2, 5), 65536));
  EXPECT_EQ(0u, land->GetLandAt(125, 133));
  EXPECT_EQ(0u, land->GetLandAt(125 + 24, 133));
  EXPECT_NE(0u, land->GetLandAt(125 + 27, 133));
  EXPECT_NE(0, std::memcmp(before.data(), land->GetTileImage(5)->GetData().GetData(), 65536));
  // A second explosion keeps the first copies.
  land->Explosion(30.0f, 60.0f, 6.0f, 0);
  EXPECT_EQ(0, std::memcmp(before.data(), land->GetStoredRegion(2, 5), 65536));
  // Partly outside the image: the tiles inside are stored.
  land->SetCurrentRegionSet(1);
  land->Explosion(-2.0f, 91.0f, 6.0f, 0);
  EXPECT_NE(nullptr, land->GetStoredRegion(1, 0));
  EXPECT_EQ(nullptr, land->GetStoredRegion(1, 1));
  EXPECT_EQ(0u, land->GetLandAt(0, 1));
  // Explosions no level holds end without a change.
  land->Explosion(std::numeric_limits<float>::quiet_NaN(), 10.0f, 1e30f, 0);
  land->Explosion(1e30f, -1e30f, std::numeric_limits<float>::infinity(), 0);
  land->ClearStoredRegions(2);
  EXPECT_EQ(nullptr, land->GetStoredRegion(2, 5));
}

TEST(Regions, StoreRegionTakesEveryTileTheRectangleTouches) {
  auto land = MakeLandscape(512, 384);
  struct Case {
    int32_t x, y;
    uint32_t w, h;
    std::set<uint32_t> tiles;
  };
  const Case cases[] = {
      {0, 0, 128, 128, {0, 1, 4, 5}},  // the right and bottom edges fall on tile boundaries
      {0, 0, 127, 127, {0}},
      {-500, -500, 600, 600, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // the size counts from 0
      {300, 200, 1000, 1000, {6, 7, 10, 11}},
      {600, 0, 10, 10, {}},
  };
  for (const Case& c : cases) {
    for (uint32_t set = 0; set < 3; ++set) land->ClearStoredRegions(set);
    land->StoreRegion(c.x, c.y, c.w, c.h, 1);
    std::set<uint32_t> stored;
    for (uint32_t tile = 0; tile < BaseLandscape::kMaxTiles; ++tile)
      if (land->GetStoredRegion(1, tile)) stored.insert(tile);
    EXPECT_EQ(c.tiles, stored) << c.x << ", " << c.y;
  }
  land->StoreRegion(0, 0, 10, 10, 7);
  EXPECT_EQ(nullptr, land->GetStoredRegion(0, 0));
}

TEST(BlendEdges, AveragesPixelsNextToEmptyOnes) {
  auto land = MakeLandscape(256, 128);
  Fill(*land, 10, 10, 20, 20, XColor4ub{200, 100, 40, 255});
  Settle(*land);
  // Inside the block every neighbour is solid: unchanged.
  land->BlendEdgesInRegion(14, 14, 16, 16);
  EXPECT_TRUE(SameColour(XColor4ub{200, 100, 40, 255}, land->GetImagePixel(15, 15)));
  // The top-left corner pixel: itself and three solid of its eight
  // neighbours; the five empty ones count with zero bytes.
  land->BlendEdgesInRegion(10, 10, 11, 11);
  EXPECT_TRUE(SameColour(XColor4ub{200 * 4 / 9, 100 * 4 / 9, 40 * 4 / 9, 255 * 4 / 9}, land->GetImagePixel(10, 10)));
  EXPECT_EQ(0u, land->GetLandAt(10, 10));
  EXPECT_EQ(BaseLandscape::kChunkEdited, land->GetChunkState(0));
  // Pixels are averaged in place, column by column from the top.
  auto a = MakeLandscape(256, 128);
  Fill(*a, 0, 0, 4, 1, XColor4ub{90, 90, 90, 255});
  a->BlendEdgesInRegion(0, 0, 2, 1);
  // (0, 0): with (1, 0) solid and (0, 1), (1, 1) empty: 2 x 90 / 4.
  EXPECT_EQ(45, a->GetImagePixel(0, 0).r);
  // (1, 0) reads the new (0, 0): (45 + 90 + 90) / 6.
  EXPECT_EQ((45 + 90 + 90) / 6, a->GetImagePixel(1, 0).r);
  EXPECT_EQ(90, a->GetImagePixel(2, 0).r);
  // Clamped to the image; nothing under no-cut.
  a->BlendEdgesInRegion(-10, -10, 1000, 1000);
  EXPECT_LT(a->GetImagePixel(3, 0).a, 255);
  Fill(*a, 0, 0, 4, 1, XColor4ub{90, 90, 90, 255});
  a->SetFlags(BaseLandscape::kFlagNoCut);
  a->BlendEdgesInRegion(0, 0, 4, 1);
  EXPECT_EQ(90, a->GetImagePixel(0, 0).r);
}

TEST(TilePixels, IndexingAndTheImageOperations) {
  auto land = MakeLandscape();
  int32_t tile = 0, pixel = 0;
  land->GetImageIndex(130, 129, tile, pixel);
  EXPECT_EQ(21, tile);
  EXPECT_EQ(130, pixel);
  // Bytes in the colour's memory order, alpha last.
  land->SetImagePixel(130, 129, XColor4ub{0x11, 0x22, 0x33, 0x44});
  const uint8_t* p = land->GetTileImage(21)->GetData().GetData() + 130 * 4;
  EXPECT_EQ(0x11, p[0]);
  EXPECT_EQ(0x44, p[3]);
  EXPECT_EQ(0x44332211u, land->GetPixelColorAt(130, 129));
  EXPECT_EQ(0x44, land->GetPixelAlphaAt(130, 129));
  EXPECT_EQ(0x44, land->OptimisedGetPixelAlphaAt(21, 130 + 128, 129 - 128));
  // A write after a cached read is seen by the next read.
  land->AddImagePixel(130, 129);
  EXPECT_EQ(255, land->GetPixelAlphaAt(130, 129));
  land->RemoveImagePixel(130, 129);
  EXPECT_EQ(0u, land->GetPixelColorAt(130, 129) >> 24);
  EXPECT_EQ(0x00332211u, land->GetPixelColorAt(130, 129));
  // Darkening: each colour byte c becomes c div 4 + 32, alpha kept.
  land->SetImagePixel(0, 0, XColor4ub{255, 255, 255, 200});
  land->DarkenImagePixel(0, 0);
  EXPECT_TRUE(SameColour(XColor4ub{95, 95, 95, 200}, land->GetImagePixel(0, 0)));
  land->SetImagePixel(1, 0, XColor4ub{0, 0, 0, 0});
  land->DarkenImagePixel(1, 0);
  EXPECT_TRUE(SameColour(XColor4ub{32, 32, 32, 0}, land->GetImagePixel(1, 0)));
  // Writes mark the tile changed and keep a shared tile's copy intact.
  XImage* pImage = land->GetTileImage(0);
  pImage->SetContainerFlags(pImage->GetContainerFlags() & ~kContainerFlag_Changed);
  ZymPtr<XImage> pClone(static_cast<XImage*>(pImage->CreateClone()));
  land->SetImagePixel(2, 0, kRock);
  EXPECT_NE(0, pImage->GetContainerFlags() & kContainerFlag_Changed);
  EXPECT_EQ(0, pClone->GetData()[2 * 4 + 3]);
  EXPECT_EQ(255, pImage->GetData()[2 * 4 + 3]);
}

TEST(TilePixels, SynchCollisionLineFollowsTheMaskWord) {
  auto land = MakeLandscape(256, 128);
  const uint8_t alphas[4] = {0, 100, 254, 255};
  for (int32_t k = 0; k < 32; ++k) land->SetImagePixel(64 + k, 5, XColor4ub{(uint8_t)k, 1, 2, alphas[k % 4]});
  land->SynchCollisionLine(64, 5, 0xFFFFFFFFu);
  for (int32_t k = 0; k < 32; ++k) {
    const XColor4ub c = land->GetImagePixel(64 + k, 5);
    EXPECT_EQ(k % 4 == 2 ? 254 : 255, c.a) << k;
    EXPECT_EQ(k, c.r);
  }
  land->SynchCollisionLine(64, 5, 0x0000FFFFu);
  for (int32_t k = 0; k < 32; ++k) EXPECT_EQ(k < 16 ? (k % 4 == 2 ? 254 : 255) : 0, land->GetImagePixel(64 + k, 5).a);
  land->SynchCollisionLine(64, 5, 0);
  for (int32_t k = 0; k < 32; ++k) EXPECT_EQ(0, land->GetImagePixel(64 + k, 5).a);
  EXPECT_EQ(0, land->GetImagePixel(96, 5).a);
}

#ifndef NDEBUG
TEST(TilePixelsDeathTest, TrustingOperationsCheckTheirBoundsInDebugBuilds) {
  auto land = MakeLandscape(256, 128);
  EXPECT_DEATH(land->SetImagePixel(256, 0, kRock), "");
  EXPECT_DEATH(land->GetImagePixel(0, -1), "");
  EXPECT_DEATH(land->OptimisedGetPixelAlphaAt(2, 0, 0), "");
}
#endif

}  // namespace
