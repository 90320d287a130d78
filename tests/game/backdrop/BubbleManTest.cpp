// The bubble manager: bubbles rise from where bodies under water leave them
// to the water's surface, drawn one sprite each, at most 256 at once; it is
// in no snapshot, and the service answers the physics through it.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/BubbleMan.h"
#include "backdrop/BubblesService.h"
#include "backdrop/WaterMan.h"
#include "data/CommonGameData.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "tasks/TaskObject.h"

using namespace backdroptest;

namespace {

class BubbleManTest : public BackdropFixture {
 protected:
  void SetUp() override {
    BackdropFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadSpriteSet(BubbleMan::kSpriteSetName);
    LoadMesh("Splash_England", {{"Go", 0.5f}}, 9);
    CommonGameData::GetLandRefData()->SetWaterLevel(40);
    WaterMan* pWater = ZymCreate<WaterMan>();
    AddTask(pWater);
    m_pBubbles = ZymCreate<BubbleMan>();
    AddTask(m_pBubbles);
  }
  // The sprites drawn: visible ones, with the place and half size of each.
  uint32_t VisibleSprites() {
    XSpriteSetInstance* pSet = m_pBubbles->GetSprites();
    if (!pSet) return 0;
    uint32_t n = 0;
    const uint8_t* pVisible = pSet->EditSpriteVisibilities();
    for (uint32_t i = 0; pVisible && i < pSet->GetNumSprites(); ++i) n += pVisible[i] ? 1 : 0;
    return n;
  }
  BubbleMan* m_pBubbles = nullptr;
};

TEST_F(BubbleManTest, ABubbleRisesWobblingAndGrowingToTheSurfaceAndIsGone) {
  ASSERT_EQ(m_pBubbles, BubbleMan::c_pTheInstance);
  ASSERT_NE(nullptr, m_pBubbles->GetSprites());
  EXPECT_EQ(BubbleMan::kMaxBubbles, m_pBubbles->GetSprites()->GetNumSprites());
  EXPECT_EQ(0u, VisibleSprites());
  m_pBubbles->CreateBubble(100.0f, 10.0f);
  ASSERT_EQ(1u, m_pBubbles->GetNumBubbles());
  float x = 0.0f, y = 0.0f, half = 0.0f, lastY = 0.0f, lastHalf = 0.0f, leastX = 1e9f, mostX = -1e9f;
  ASSERT_TRUE(m_pBubbles->GetBubble(0, x, y, half));
  EXPECT_EQ(10.0f, y);
  EXPECT_NEAR(BubbleMan::kStartHalfSize, half, 1e-6f);
  lastY = y;
  lastHalf = half;
  // From 10 to the surface at 40: 30 units at a rise a step.
  const uint32_t steps = (uint32_t)(30.0f / BubbleMan::kRisePerStep);
  for (uint32_t step = 0; step < steps; ++step) {
    Step();
    ASSERT_TRUE(m_pBubbles->GetBubble(0, x, y, half)) << step;
    EXPECT_NEAR(lastY + BubbleMan::kRisePerStep, y, 1e-4f);
    EXPECT_GE(half, lastHalf);
    EXPECT_LE(std::fabs(x - 100.0f), BubbleMan::kWobble + 1e-5f);
    leastX = std::fmin(leastX, x);
    mostX = std::fmax(mostX, x);
    lastY = y;
    lastHalf = half;
    EXPECT_EQ(1u, VisibleSprites());
  }
  // It strayed to both sides and grew.
  EXPECT_LT(leastX, 100.0f);
  EXPECT_GT(mostX, 100.0f);
  EXPECT_GT(half, BubbleMan::kStartHalfSize);
  // The next step takes it to the surface, where it is gone.
  for (uint32_t step = 0; step < 3 && m_pBubbles->GetNumBubbles(); ++step) Step();
  EXPECT_EQ(0u, m_pBubbles->GetNumBubbles());
  EXPECT_EQ(0u, VisibleSprites());
}

TEST_F(BubbleManTest, AtMost256RiseAndBadPointsAreRefused) {
  for (uint32_t i = 0; i < BubbleMan::kMaxBubbles + 10; ++i) m_pBubbles->CreateBubble((float)i, 0.0f);
  EXPECT_EQ(BubbleMan::kMaxBubbles, m_pBubbles->GetNumBubbles());
  Step();
  EXPECT_EQ(BubbleMan::kMaxBubbles, VisibleSprites());
  // The last ones asked for were ignored, not the first ones replaced.
  float x = 0.0f, y = 0.0f, half = 0.0f;
  ASSERT_TRUE(m_pBubbles->GetBubble(BubbleMan::kMaxBubbles - 1, x, y, half));
  EXPECT_NEAR(float(BubbleMan::kMaxBubbles - 1), x, BubbleMan::kWobble + 1e-4f);
  EXPECT_FALSE(m_pBubbles->GetBubble(BubbleMan::kMaxBubbles, x, y, half));

  BubbleMan* pOther = ZymCreate<BubbleMan>();
  AddTask(pOther);
  pOther->CreateBubble(std::numeric_limits<float>::quiet_NaN(), 0.0f);
  pOther->CreateBubble(0.0f, std::numeric_limits<float>::infinity());
  EXPECT_EQ(0u, pOther->GetNumBubbles());
}

TEST_F(BubbleManTest, TheServiceAnswersThroughTheManagerWhichNoSnapshotHolds) {
  EXPECT_EQ(0, m_pBubbles->GetSnapshotMask());
  BubblesService& service = BubblesService::Instance();
  EXPECT_TRUE(service.HasBubbleMan());
  service.CreateBubble(5.0f, 6.0f);
  EXPECT_EQ(1u, m_pBubbles->GetNumBubbles());
}

}  // namespace
