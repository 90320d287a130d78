// The jet pack's A* planner over a small landscape of 16 x 16 chunks
// (512 x 256 pixels, chunks of 32 x 16 pixels), and its heap.
#include <gtest/gtest.h>
#include <vector>

#include "ai/AIHeap.h"
#include "ai/AStarMan.h"
#include "game/backdrop/RunningWater.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"

namespace {

TEST(AIHeapTest, PopsBySmallestPriorityAndOfEqualOnesTheLaterPushedFirst) {
  AIHeap heap;
  EXPECT_EQ(heap.pop(), AIHeap::kNoItem);
  heap.push(1, 9);
  heap.push(10, 5);
  heap.push(11, 5);           // equal to 10: moves above it
  heap.push(2, 0xFFFFFFF0u);  // priorities compare unsigned
  heap.push(3, 7);
  std::vector<uint32_t> order;
  while (!heap.empty()) order.push_back(heap.pop());
  const std::vector<uint32_t> expected = {11, 10, 3, 1, 2};
  EXPECT_EQ(order, expected);
  // A new entry equal to the root takes its place.
  heap.push(20, 4);
  heap.push(21, 6);
  heap.push(22, 4);
  EXPECT_EQ(heap.pop(), 22u);
}

TEST(AIHeapTest, AdjustLowersAnItemAndAFullHeapDropsPushes) {
  AIHeap heap;
  for (uint32_t i = 0; i < AIHeap::kMaxEntries + 5; ++i) heap.push(i, 1000 + i);
  EXPECT_EQ(heap.size(), AIHeap::kMaxEntries);
  heap.adjust(300, 3);
  heap.adjust(9999, 1);  // absent: ignored
  EXPECT_EQ(heap.pop(), 300u);
  EXPECT_EQ(heap.pop(), 0u);
  // The pushes beyond the bound were dropped.
  uint32_t last = 0;
  while (!heap.empty()) last = heap.pop();
  EXPECT_EQ(last, AIHeap::kMaxEntries - 1);
}

class AStarManTest : public vistest::VisualsFixture {
 protected:
  static constexpr float kUnit = 0.24f;
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pLand = ZymCreate<LandscapeMan>();
    Land().SetBaseWorldUnitsPerPixel(kUnit);
    vistest::Logged([&] { ASSERT_TRUE(Land().CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    m_pPlanner = AStarMan::GetInstance();
    m_pPlanner->SetLandscape(&Land());
    m_pPlanner->AbortPlan();
  }
  void TearDown() override {
    m_pPlanner->AbortPlan();
    m_pPlanner->SetLandscape(nullptr);
    m_pLand = nullptr;
    VisualsFixture::TearDown();
  }
  BaseLandscape& Land() { return m_pLand->GetLandscape(); }
  // Land on every pixel of the chunk rectangle (columns and rows of
  // chunks, last ones included).
  void Fill(int32_t c0, int32_t r0, int32_t c1, int32_t r1, bool bLand) {
    for (int32_t row = r0 * 16; row < (r1 + 1) * 16; ++row)
      for (int32_t x = c0 * 32; x < (c1 + 1) * 32; ++x)
        Land().SetPixel(x, row, bLand ? XColor4ub{90, 60, 30, 255} : XColor4ub{0, 0, 0, 0});
  }
  // The collision map brought up to date: an update classifies one edited
  // chunk.
  void Settle() {
    Land().UpdateCollisionMap();
    for (bool bEdited = true; bEdited;) {
      bEdited = false;
      for (uint32_t i = 0; i < Land().GetChunkCount(); ++i)
        if (Land().GetChunkState(i) == BaseLandscape::kChunkEdited) bEdited = true;
      if (bEdited) Land().UpdateCollisionMap();
    }
  }
  // The world point of a pixel.
  float X(int32_t px) { return Land().PixelToWorldX(px); }
  float Y(int32_t row) { return Land().PixelToWorldY(row); }
  // Runs the search to its end; whether a path was found, and the updates.
  bool Run(float fx, float fy, float tx, float ty, uint32_t& updates) {
    EXPECT_FALSE(m_pPlanner->StartSearch(fx, fy, tx, ty));
    bool bFound = false;
    for (updates = 1; !m_pPlanner->UpdateSearch(bFound); ++updates)
      if (updates > 5000) return false;
    return bFound;
  }
  // The saved path as (column, row) pairs, the start first.
  std::vector<std::pair<int32_t, int32_t>> Path() {
    std::vector<std::pair<int32_t, int32_t>> cells;
    AIStack copy = m_pPlanner->GetPathStack();
    while (!copy.empty()) {
      int32_t c = 0, r = 0;
      m_pPlanner->GetChunkColumnRow(copy.top(), c, r);
      cells.push_back({c, r});
      copy.pop();
    }
    return cells;
  }

  ZymPtr<LandscapeMan> m_pLand;
  AStarMan* m_pPlanner = nullptr;
  backdroptest::RunningWater m_Water;
};

TEST_F(AStarManTest, ATargetBeyondSolidGroundIsReachedThroughTheSkyRow) {
  // Solid land with two shafts open to the sky, in chunk columns 1 and 5,
  // down to chunk row 4.
  Fill(0, 0, 15, 15, true);
  Fill(1, 0, 1, 4, false);
  Fill(5, 0, 5, 4, false);
  Settle();
  uint32_t updates = 0;
  ASSERT_TRUE(Run(X(48), Y(72), X(176), Y(72), updates));
  EXPECT_GT(updates, 1u);
  ASSERT_TRUE(m_pPlanner->SavePath());
  const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 4},  {1, 3},  {1, 2},  {1, 1},  {1, 0},
                                                             {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1},
                                                             {5, 0},  {5, 1},  {5, 2},  {5, 3},  {5, 4}};
  EXPECT_EQ(Path(), expected);
  // The sky chunks sit after the landscape's and are centred a row above
  // it; the goal chunk gives the goal point.
  const int32_t sky = m_pPlanner->GetChunkIndex(3, -1);
  EXPECT_EQ(sky, 16 * 16 + 3);
  float x = 0.0f, y = 0.0f;
  m_pPlanner->GetChunkPosition((uint32_t)sky, x, y);
  EXPECT_EQ(x, Land().GetChunkToLandX(3));
  EXPECT_GT(y, Land().PixelToWorldY(0));
  m_pPlanner->GetChunkPosition((uint32_t)m_pPlanner->GetGoalNode(), x, y);
  EXPECT_EQ(x, X(176));
  EXPECT_EQ(y, Y(72));
}

TEST_F(AStarManTest, OfTwoPathsWithTheSameTurnsTheFirstFoundWinsAndWaterIsKeptAway) {
  // Open air with one full chunk between start and goal: round it above
  // or below is the same. Both ways open at the chunk next to the start,
  // the upper neighbour pushed before the lower one, so the lower one,
  // pushed last at the same priority, is expanded first and its way is
  // found first.
  Fill(2, 5, 2, 5, true);
  Settle();
  uint32_t updates = 0;
  ASSERT_TRUE(Run(X(16), Y(88), X(144), Y(88), updates));
  ASSERT_TRUE(m_pPlanner->SavePath());
  const std::vector<std::pair<int32_t, int32_t>> first = Path();
  const std::vector<std::pair<int32_t, int32_t>> below = {{0, 5}, {1, 5}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {4, 5}};
  EXPECT_EQ(first, below);
  // The same search again finds the same path.
  ASSERT_TRUE(Run(X(16), Y(88), X(144), Y(88), updates));
  ASSERT_TRUE(m_pPlanner->SavePath());
  EXPECT_EQ(Path(), first);
  // Water up to just under chunk row 5's centre: rows 6 and below lie
  // within 5 units above it, so the way round goes above.
  m_Water.Flood(Land().GetChunkToLandY(6) - 5.0f + 0.01f);
  ASSERT_TRUE(Run(X(16), Y(88), X(144), Y(88), updates));
  ASSERT_TRUE(m_pPlanner->SavePath());
  const std::vector<std::pair<int32_t, int32_t>> above = {{0, 5}, {1, 5}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 5}};
  EXPECT_EQ(Path(), above);
}

TEST_F(AStarManTest, AGoalBehindLandIsNotEnteredEvenFromAnEmptyChunk) {
  // Everything solid but the start's chunk (with a wall of land between
  // its centre and the goal) and the empty goal chunk next to it.
  Fill(0, 0, 15, 15, true);
  Fill(4, 5, 5, 5, false);
  for (int32_t row = 80; row < 96; ++row)
    for (int32_t x = 150; x < 154; ++x) Land().SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  Settle();
  ASSERT_EQ(Land().GetChunkState(5 + 5 * 16), BaseLandscape::kChunkEmpty);
  uint32_t updates = 0;
  EXPECT_FALSE(Run(X(136), Y(88), X(176), Y(88), updates));
  EXPECT_FALSE(m_pPlanner->SavePath());
  EXPECT_TRUE(m_pPlanner->GetPathStack().empty());
  // Without the wall the goal is entered, but a path of two chunks is too
  // short to keep.
  for (int32_t row = 80; row < 96; ++row)
    for (int32_t x = 150; x < 154; ++x) Land().SetPixel(x, row, XColor4ub{0, 0, 0, 0});
  Settle();
  EXPECT_TRUE(Run(X(136), Y(88), X(176), Y(88), updates));
  EXPECT_FALSE(m_pPlanner->SavePath());
}

TEST_F(AStarManTest, TheNodeTableGrowsForALargerLandscape) {
  uint32_t updates = 0;
  Run(X(16), Y(88), X(144), Y(88), updates);
  const uint32_t small = m_pPlanner->GetNodeCount();
  EXPECT_EQ(small, 16u * 16u + 16u);
  ZymPtr<LandscapeMan> pLarge = ZymCreate<LandscapeMan>();
  BaseLandscape& large = pLarge->GetLandscape();
  large.SetBaseWorldUnitsPerPixel(kUnit);
  vistest::Logged([&] { ASSERT_TRUE(large.CreateBlankLandscape(1024, 512, false, XColor4ub{0, 0, 0, 0})); });
  for (int i = 0; i < 12; ++i) large.UpdateCollisionMap();
  m_pPlanner->SetLandscape(&large);
  // A search at the far corner of the larger landscape runs to its goal.
  const float fx = large.PixelToWorldX(900), tx = large.PixelToWorldX(1000), y = large.PixelToWorldY(480);
  EXPECT_TRUE(Run(fx, y, tx, y, updates));
  EXPECT_EQ(m_pPlanner->GetNodeCount(), 32u * 32u + 32u);
  m_pPlanner->SetLandscape(&Land());
}

}  // namespace
