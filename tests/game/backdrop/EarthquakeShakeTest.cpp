// The earthquake's shake of the creatures: resting live creatures picked
// from the logic stream are thrown upward with the drawn angle's velocity
// until up to six count as moving, moving and inactive ones are left alone,
// and nothing is drawn when six already move or there are none; the
// earthquake round reaches it through the backdrop's service.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "XApp/SSRandom.h"
#include "backdrop/BackdropService.h"
#include "backdrop/BackgroundMan.h"
#include "backdrop/BaseBackground.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/TaskMan.h"

namespace {

class EarthquakeShakeTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({{"Base", 1.0f}, {"Skid", 1.0f}, {"Fall3", 1.0f}}, false);
    m_pBackground = ZymCreate<BaseBackground>();
  }
  void TearDown() override {
    m_pBackground = nullptr;
    CreatureWorldFixture::TearDown();
  }
  // An active creature at rest (or moving) at x.
  Plob* Creature(float x, bool bAtRest) {
    Plob* p = m_pPlobs->CreateDummyPlob();
    if (!p) return nullptr;
    p->SetActive(true);
    p->SetPosition(x, 20.0f, true);
    p->SetAtRest(bAtRest);
    return p;
  }

  ZymPtr<BaseBackground> m_pBackground;
};

TEST_F(EarthquakeShakeTest, RestingCreaturesAreKickedUpwardWithDrawsFromTheLogicStream) {
  Plob* pMoving = Creature(10.0f, false);
  Plob* pA = Creature(30.0f, true);
  Plob* pB = Creature(50.0f, true);
  Plob* pAsleep = Creature(70.0f, true);
  ASSERT_TRUE(pMoving && pA && pB && pAsleep);
  pAsleep->SetActive(false);
  const uint32_t n = m_pPlobs->GetNumPlobs();
  ASSERT_EQ(4u, n);

  for (Plob* p : {pMoving, pA, pB, pAsleep}) p->m_fRestitution = 0.01f;

  // The same picks again: a pick of a moving or inactive creature draws no
  // angle; each kick of a resting live one draws one, sets it moving and
  // counts as one more creature moving, until four (all of them) are
  // counted. A kicked creature picked again is moving and is not kicked
  // twice.
  XApp::SSRCreateLogicalState(606);
  bool kickable[4] = {false, true, true, false};
  bool kicked[4] = {};
  XVector3 kicks[4] = {};
  uint32_t moving = 1;
  for (uint32_t picks = 0; picks < 100 && moving < 4; ++picks) {
    const uint32_t i = XApp::SSRLogicalRandUInt(n);
    if (!kickable[i]) continue;
    const float a = XApp::SSRLogicalRandFloat() * (float)M_PI - (float)M_PI / 2.0f;
    kicks[i] = XVector3{-std::sin(a) * 10.0f, std::cos(a) * 10.0f, 0.0f};
    kicked[i] = true;
    kickable[i] = false;
    ++moving;
  }
  const uint32_t next = XApp::SSRLogicalRand();
  ASSERT_TRUE(kicked[1] && kicked[2]);

  XApp::SSRCreateLogicalState(606);
  m_pBackground->EarthquakeTurbulenceShakePlobs(10.0f);
  EXPECT_EQ(next, XApp::SSRLogicalRand());
  // A blast sets the creature's bounce; the kick is its velocity, upward.
  const Plob* creatures[4] = {pMoving, pA, pB, pAsleep};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(kicked[i], creatures[i]->m_fRestitution != 0.01f) << i;
    const XVector3& v = creatures[i]->GetVelocity();
    EXPECT_EQ(kicks[i].x, v.x) << i;
    EXPECT_EQ(kicks[i].y, v.y) << i;
    EXPECT_EQ(0.0f, v.z) << i;
    if (kicked[i]) {
      EXPECT_FALSE(creatures[i]->IsAtRest()) << i;
    }
  }
  EXPECT_GT(pA->GetVelocity().y, 0.0f);

  // With six or more already moving, nothing is drawn.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Creature(100.0f + 10.0f * (float)i, false));
  XApp::SSRCreateLogicalState(7);
  const uint32_t first = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(7);
  m_pBackground->EarthquakeTurbulenceShakePlobs(10.0f);
  EXPECT_EQ(first, XApp::SSRLogicalRand());
}

TEST_F(EarthquakeShakeTest, NoCreaturesNoDraws) {
  XApp::SSRCreateLogicalState(5);
  const uint32_t first = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(5);
  m_pBackground->EarthquakeTurbulenceShakePlobs(10.0f);
  EXPECT_EQ(first, XApp::SSRLogicalRand());
}

// The earthquake round asks the backdrop's service: without a background
// manager nothing is drawn and the creature stays at rest; with one, its
// background kicks the resting creature with the draws of its own shake.
TEST_F(EarthquakeShakeTest, TheBackdropServiceShakesThroughTheRunningBackground) {
  Plob* pA = Creature(30.0f, true);
  ASSERT_TRUE(pA);
  BackdropService& backdrop = BackdropService::Instance();
  XApp::SSRCreateLogicalState(5);
  const uint32_t first = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(5);
  backdrop.ShakeBackgroundEarthquake(10.0f);
  EXPECT_EQ(first, XApp::SSRLogicalRand());
  EXPECT_TRUE(pA->IsAtRest());

  // The background manager's water starts at the level's water.
  ZymPtr<LandRefData> pLandRef = ZymCreate<LandRefData>();
  CommonGameData::SetLandRefData(pLandRef.Get());
  ZymPtr<BackgroundMan> pMan(ZymCreate<BackgroundMan>());
  vistest::Logged([&] { pMan->Initialize(); });
  ASSERT_NE(nullptr, pMan->GetBackground());
  // One creature: one pick, one angle.
  XApp::SSRCreateLogicalState(606);
  EXPECT_EQ(0u, XApp::SSRLogicalRandUInt(1));
  const float a = XApp::SSRLogicalRandFloat() * (float)M_PI - (float)M_PI / 2.0f;
  const uint32_t next = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(606);
  backdrop.ShakeBackgroundEarthquake(10.0f);
  EXPECT_EQ(next, XApp::SSRLogicalRand());
  EXPECT_FALSE(pA->IsAtRest());
  EXPECT_EQ(-std::sin(a) * 10.0f, pA->GetVelocity().x);
  EXPECT_EQ(std::cos(a) * 10.0f, pA->GetVelocity().y);
  if (TaskMan* pTasks = TaskMan::c_pTheInstance) pTasks->KillAllChildren(pMan.Get());
}

}  // namespace
