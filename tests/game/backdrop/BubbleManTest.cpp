// The bubble manager: bubbles rise from where bodies under water leave them
// to the water's surface, drawn one sprite each, at most 256 at once; it is
// in no snapshot, and the service answers the physics through it. Bodies
// sinking in the water leave a bubble every second step between them, and
// none above the water, under the world's floor, without their bubbles
// flag or without the manager.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/BackdropService.h"
#include "backdrop/BubbleMan.h"
#include "backdrop/BubblesService.h"
#include "backdrop/WaterMan.h"
#include "data/CommonGameData.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "game/base/ScopedGameInterface.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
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

// Bodies in the water of the fixture (level 40) under the collision
// manager's gravity, with the backdrop's services answering the physics:
// the water level and the bubble manager.
class SinkingBodyTest : public BubbleManTest {
 protected:
  void SetUp() override {
    BubbleManTest::SetUp();
    if (HasFatalFailure()) return;
    AddTask(ZymCreate<CollisionMan>());
    // The counter all bodies share starts afresh, whatever ran before.
    CollidableEntity::s_uBubbleCounter = 0;
  }
  // A body of the flags at (x, y), moving down at 20 units a second.
  CollidableEntity* Body(float x, float y, uint32_t flags) {
    ZymPtr<CollidableEntity> p = ZymCreate<CollidableEntity>();
    AddTask(p.Get());
    p->m_uPhysicsFlags = (p->m_uPhysicsFlags & ~CollidableEntity::kBubbles) | flags;
    p->SetPosition(x, y, false);
    p->SetVelocity(0.0f, -20.0f, false);
    return p.Get();
  }
  // The place of the newest bubble (its wobble taken out by the caller).
  bool Newest(float& x, float& y) {
    float half = 0.0f;
    const uint32_t n = m_pBubbles ? m_pBubbles->GetNumBubbles() : 0;
    return n > 0 && m_pBubbles->GetBubble(n - 1, x, y, half);
  }
  ScopedGameInterface<IBackdrop> m_UseBackdrop{g_Backdrop, &BackdropService::Instance()};
  ScopedGameInterface<IBubbles> m_UseBubbles{g_Bubbles, &BubblesService::Instance()};
};

TEST_F(SinkingBodyTest, ABodyUnderWaterLeavesABubbleEverySecondStepWhereItIs) {
  CollidableEntity* pBody = Body(100.0f, 30.0f, CollidableEntity::kBubbles);
  ASSERT_FALSE(pBody->IsAtRest());
  for (uint32_t step = 1; step <= 12; ++step) {
    Step();
    const XVector3& at = pBody->GetPosition();
    ASSERT_GT(at.y, 0.0f);
    ASSERT_LT(at.y, 30.0f) << "the body sinks";
    EXPECT_EQ(step / 2, m_pBubbles->GetNumBubbles()) << step;
    float x = 0.0f, y = 0.0f;
    if (step % 2 == 0 && Newest(x, y)) {
      // Made this step, after the manager's own step: not risen yet.
      EXPECT_EQ(at.y, y) << step;
      EXPECT_NEAR(at.x, x, BubbleMan::kWobble + 1e-4f) << step;
    }
  }
}

TEST_F(SinkingBodyTest, NoBubbleAboveTheWaterUnderTheFloorWithoutTheFlagOrWithoutTheManager) {
  struct Case {
    const char* pWhat;
    float y;
    uint32_t flags;
    bool bManager;
  };
  const Case cases[] = {
      {"above the water", 80.0f, CollidableEntity::kBubbles, true},
      {"under the world's floor", -20.0f, CollidableEntity::kBubbles, true},
      {"without the bubbles flag", 30.0f, 0, true},
      {"without a bubble manager", 30.0f, CollidableEntity::kBubbles, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    if (!c.bManager && m_pBubbles) {
      m_pTaskMan->KillChild(m_pRoot.Get(), m_pBubbles);
      m_pBubbles = nullptr;
      ASSERT_EQ(nullptr, BubbleMan::c_pTheInstance);
    }
    CollidableEntity* pBody = Body(100.0f, c.y, c.flags);
    CollidableEntity::s_uBubbleCounter = 0;
    // An odd number of steps: a counted step would leave the counter at 1.
    for (int step = 0; step < 5; ++step) Step();
    EXPECT_LT(pBody->GetPosition().y, c.y) << "the body moved";
    EXPECT_EQ(0u, CollidableEntity::s_uBubbleCounter) << "no under-water step counted";
    if (m_pBubbles) {
      EXPECT_EQ(0u, m_pBubbles->GetNumBubbles());
    }
    m_pTaskMan->KillChild(m_pRoot.Get(), pBody);
  }
}

TEST_F(SinkingBodyTest, BodiesUnderWaterShareOneCounter) {
  // Two sinking bodies, the first stepped first: each step the pair makes
  // one bubble between them, always the second's (a counter of its own
  // would give each body a bubble every second step of its own).
  Body(100.0f, 30.0f, CollidableEntity::kBubbles);
  CollidableEntity* pSecond = Body(200.0f, 30.0f, CollidableEntity::kBubbles);
  for (uint32_t step = 1; step <= 8; ++step) {
    Step();
    EXPECT_EQ(step, m_pBubbles->GetNumBubbles());
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(Newest(x, y));
    EXPECT_NEAR(200.0f, x, BubbleMan::kWobble + 1e-4f) << step;
    EXPECT_EQ(pSecond->GetPosition().y, y) << step;
  }
}

}  // namespace
