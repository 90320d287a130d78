// Mask snapshots of a landscape: a snapshot, craters and a restore give back
// mask and image bytes exactly; restores rebuild every chunk state and make
// the image alpha follow the mask; the region sets fold, fill and redo as
// the shots and replays use them; refused snapshots and damaged streams
// change nothing.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "LandscapeTestSupport.h"
#include "landscape/MaskCodec.h"

using landtest::Fill;
using landtest::ImageBytes;
using landtest::kRock;
using landtest::MakeLandscape;
using landtest::Settle;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes MaskBytes(const BaseLandscape& land) {
  Bytes out;
  for (uint32_t chunk = 0; chunk < land.GetChunkCount(); ++chunk)
    for (uint32_t row = 0; row < 16; ++row) {
      const uint32_t w = land.GetMaskWord(chunk, row);
      for (int b = 0; b < 4; ++b) out.push_back((uint8_t)(w >> (8 * b)));
    }
  return out;
}

// Caves in rock: empty, full and mixed chunks.
void Paint(PCLandscape& land) {
  Fill(land, 0, 700, 2560, 1280, kRock);
  Fill(land, 100, 200, 420, 330, XColor4ub{10, 200, 30, 254});
  Fill(land, 1000, 900, 1333, 1011, XColor4ub{0, 0, 0, 0});
  Settle(land);
}

Bytes Snap(BaseLandscape& land, uint32_t set) {
  Bytes buffer(land.GetMaskSize());
  const uint32_t n = land.Snapshot(buffer.data(), (uint32_t)buffer.size(), set);
  buffer.resize(n);
  return buffer;
}

TEST(MaskSnapshot, PackedMaskIsTheCodecsFormOfTheMaskBytes) {
  auto land = MakeLandscape();
  Paint(*land);
  ASSERT_EQ(2560u / 32 * 1280 / 16 * 64, land->GetMaskSize());
  const Bytes packed = Snap(*land, 0);
  ASSERT_GT(packed.size(), 6u);
  Bytes unpacked(land->GetMaskSize());
  ASSERT_EQ(unpacked.size(),
            compression::Desquish(packed.data(), (unsigned)packed.size(), unpacked.data(), (unsigned)unpacked.size()));
  EXPECT_EQ(MaskBytes(*land), unpacked);
  EXPECT_LT(packed.size(), unpacked.size() / 20) << "runs pack to a few bits";
}

TEST(MaskSnapshot, CratersThenRestoreGiveBackMaskAndImageExactly) {
  auto land = MakeLandscape();
  Paint(*land);
  const Bytes mask = MaskBytes(*land);
  const Bytes image = ImageBytes(*land);
  const Bytes packed = Snap(*land, 0);
  ASSERT_FALSE(packed.empty());
  EXPECT_EQ(0u, land->GetCurrentRegionSet());
  for (int i = 0; i < 6; ++i) land->Explosion(40.0f + 90.0f * (float)i, 120.0f - 10.0f * (float)i, 9.0f, 0);
  land->SetPixel(5, 5, kRock);  // unstored change outside the craters
  Settle(*land);
  ASSERT_NE(mask, MaskBytes(*land));
  land->StoreRegion(0, 0, 1, 1, BaseLandscape::kCurrentRegionSet);  // too late: already painted
  EXPECT_EQ(1u, land->Restore(packed.data(), (uint32_t)packed.size(), 0, true));
  EXPECT_EQ(mask, MaskBytes(*land));
  Bytes expected = image;
  // The late store kept the painted pixel; the mask sync cleared its alpha.
  const size_t p = (5 * 128 + 5) * 4;
  std::memcpy(&expected[p], &kRock, 3);
  EXPECT_EQ(expected, ImageBytes(*land));
}

TEST(MaskSnapshot, RestoreRebuildsChunkStatesAndSyncsAlpha) {
  auto land = MakeLandscape(256, 128);
  // Chunk 0 all land (alpha 254 at one pixel), chunk 1 half, chunk 2 empty.
  Fill(*land, 0, 0, 32, 16, kRock);
  land->SetPixel(3, 4, XColor4ub{1, 2, 3, 254});
  Fill(*land, 32, 0, 48, 16, kRock);
  Settle(*land);
  const Bytes packed = Snap(*land, 0);
  // Change the image behind the mask's back: alphas out of step.
  land->SetImagePixel(3, 4, XColor4ub{1, 2, 3, 254});
  land->SetImagePixel(5, 5, XColor4ub{9, 9, 9, 100});
  land->SetImagePixel(40, 3, XColor4ub{9, 9, 9, 0});
  land->SetImagePixel(60, 3, XColor4ub{9, 9, 9, 255});
  land->ClearCollisionMap();
  ASSERT_EQ(1u, land->Restore(packed.data(), (uint32_t)packed.size(), 0, true));
  EXPECT_EQ(BaseLandscape::kChunkFull, land->GetChunkState(0));
  EXPECT_EQ(BaseLandscape::kChunkMixed, land->GetChunkState(1));
  EXPECT_EQ(BaseLandscape::kChunkEmpty, land->GetChunkState(2));
  EXPECT_EQ(254, land->GetImagePixel(3, 4).a);
  EXPECT_EQ(255, land->GetImagePixel(5, 5).a);
  EXPECT_EQ(255, land->GetImagePixel(40, 3).a);
  EXPECT_EQ(0, land->GetImagePixel(60, 3).a);
  // Without the sync the image stays as it is.
  land->SetImagePixel(60, 3, XColor4ub{9, 9, 9, 255});
  ASSERT_EQ(1u, land->Restore(packed.data(), (uint32_t)packed.size(), 0, false));
  EXPECT_EQ(255, land->GetImagePixel(60, 3).a);
  EXPECT_EQ(0u, land->GetLandAt(60, 3));
}

TEST(MaskSnapshot, RegionSetsFoldFillAndRedo) {
  auto land = MakeLandscape(1280, 640);  // 10 x 5 tiles
  Fill(*land, 0, 300, 1280, 640, kRock);
  Settle(*land);
  Snap(*land, 0);                                  // game start
  land->StoreRegion(0, 400, 10, 10, 0xFFFFFFFFu);  // tile 30, restart set
  land->Explosion(land->PixelToWorldX(700), land->PixelToWorldY(400), 2.0f, 0);
  ASSERT_NE(nullptr, land->GetStoredRegion(0, 35));
  Snap(*land, 1);  // first shot
  EXPECT_EQ(1u, land->GetCurrentRegionSet());
  land->StoreRegion(0, 400, 10, 10, 0xFFFFFFFFu);    // tile 30 again, now in the shot set
  land->StoreRegion(300, 400, 10, 10, 0xFFFFFFFFu);  // tile 32, first changed in this shot
  ASSERT_NE(nullptr, land->GetStoredRegion(1, 30));
  ASSERT_NE(nullptr, land->GetStoredRegion(1, 32));
  const uint8_t* pRestart30 = land->GetStoredRegion(0, 30);
  // A replay of the shot: the redo set holds the shot's tiles as they are now.
  Fill(*land, 300, 400, 310, 410, XColor4ub{0, 0, 0, 0});
  Snap(*land, 2);
  EXPECT_EQ(2u, land->GetCurrentRegionSet());
  ASSERT_NE(nullptr, land->GetStoredRegion(2, 32));
  ASSERT_NE(nullptr, land->GetStoredRegion(2, 30));
  EXPECT_EQ(nullptr, land->GetStoredRegion(2, 35));
  EXPECT_EQ(0, land->GetStoredRegion(2, 32)[((400 % 128) * 128 + 300 % 128) * 4 + 3]);
  EXPECT_EQ(255, land->GetStoredRegion(1, 32)[((400 % 128) * 128 + 300 % 128) * 4 + 3]);
  // The next shot folds the shot set into the restart set: tile 32 moves,
  // tile 30 keeps its first (restart) copy, and the shot set empties.
  Snap(*land, 1);
  EXPECT_EQ(pRestart30, land->GetStoredRegion(0, 30));
  ASSERT_NE(nullptr, land->GetStoredRegion(0, 32));
  EXPECT_EQ(255, land->GetStoredRegion(0, 32)[((400 % 128) * 128 + 300 % 128) * 4 + 3]);
  for (uint32_t tile = 0; tile < 50; ++tile) EXPECT_EQ(nullptr, land->GetStoredRegion(1, tile)) << tile;
  EXPECT_EQ(1u, land->GetCurrentRegionSet());
  land->SetCurrentRegionSet(2);
  land->UpdateRestartSnaphot();
  EXPECT_EQ(0u, land->GetCurrentRegionSet());
}

TEST(MaskSnapshot, RefusalsChangeNothing) {
  auto land = MakeLandscape(256, 128);
  Fill(*land, 0, 64, 256, 128, kRock);
  Settle(*land);
  const Bytes mask = MaskBytes(*land);
  Bytes packed = Snap(*land, 0);
  land->StoreRegion(0, 0, 1, 1, 0);
  land->SetCurrentRegionSet(2);
  // A buffer smaller than the unpacked mask: 0 and no set cleared.
  Bytes small(land->GetMaskSize() - 1);
  EXPECT_EQ(0u, land->Snapshot(small.data(), (uint32_t)small.size(), 0));
  EXPECT_NE(nullptr, land->GetStoredRegion(0, 0));
  EXPECT_EQ(2u, land->GetCurrentRegionSet());

  Fill(*land, 0, 0, 10, 10, kRock);
  Settle(*land);
  const Bytes painted = MaskBytes(*land);
  const Bytes image = ImageBytes(*land);
  Bytes tooLong(land->GetMaskSize() + 1, 0);
  EXPECT_EQ(0u, land->Restore(tooLong.data(), (uint32_t)tooLong.size(), 0, true));
  Bytes damaged = packed;
  damaged[0] = 0xFF;  // states more than the mask holds
  Bytes crossing = {0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00};
  crossing[0] = 0x10;  // 528 bytes, written by 256-byte runs
  for (const Bytes* p : {&damaged, &crossing}) {
    std::string log = landtest::Logged([&] { EXPECT_EQ(0u, land->Restore(p->data(), (uint32_t)p->size(), 0, true)); });
    EXPECT_NE(std::string::npos, log.find("damaged mask snapshot")) << log;
  }
  EXPECT_EQ(painted, MaskBytes(*land));
  EXPECT_EQ(image, ImageBytes(*land));
  EXPECT_EQ(2u, land->GetCurrentRegionSet());
  // The good snapshot still restores.
  EXPECT_EQ(1u, land->Restore(packed.data(), (uint32_t)packed.size(), 0, true));
  EXPECT_EQ(mask, MaskBytes(*land));
}

}  // namespace
