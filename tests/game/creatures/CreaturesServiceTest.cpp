// The creature area's answers to golf play: the creature manager's current
// creature with its place, team and aim angle, and the club power meter
// judging that creature's aim against the club in hand; to the physics, a
// creature's share of a bounce; to the landscape, the creatures a dropped
// crate keeps clear of.
#include <gtest/gtest.h>
#include <memory>

#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/RuvaClubs.h"
#include "physics/CollisionMan.h"

using namespace vistest;

namespace {

class CreaturesServiceTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    LoadMesh("DeathPlunger", {{"Base", 1.0f}});
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
  }
  void TearDown() override {
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(CreaturesServiceTest, CurrentCreatureItsPlaceTeamAndAim) {
  CreaturesService& service = CreaturesService::Instance();
  float angle = -1.0f;
  XVector3 place = {-1.0f, -1.0f, -1.0f};
  uint32_t team = 99;
  // No creature manager.
  EXPECT_EQ(service.GetCurrentPlob(), nullptr);
  EXPECT_FALSE(service.GetCurrentPlobAimAngle(angle));
  EXPECT_FALSE(service.GetCurrentPlobPlace(place, team));
  EXPECT_EQ(place.x, -1.0f);
  EXPECT_EQ(team, 99u);
  service.SwitchOffRuvaUtility(true);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  // A manager without a current creature.
  EXPECT_EQ(service.GetCurrentPlob(), nullptr);
  EXPECT_FALSE(service.GetCurrentPlobPlace(place, team));
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  ASSERT_EQ(m_pPlobs->GetCurrentPlob(), pPlob);
  pPlob->m_fAimAngle = 60.0f;
  pPlob->m_uTeam = 2;
  pPlob->SetPosition(37.5f, 12.0f, false);
  EXPECT_EQ(service.GetCurrentPlob(), pPlob);
  ASSERT_TRUE(service.GetCurrentPlobAimAngle(angle));
  EXPECT_EQ(angle, 60.0f);
  ASSERT_TRUE(service.GetCurrentPlobPlace(place, team));
  EXPECT_EQ(place.x, 37.5f);
  EXPECT_EQ(place.y, 12.0f);
  EXPECT_EQ(team, 2u);

  // The meter, with this service registered, judges the creature's aim
  // against the driver's 0 to 45 degrees: 15 over gives 0.5.
  ScopedGameInterface<ICreatures> use(g_Creatures, &service);
  RuvaClubs clubs;
  clubs.LoadRuvaTweaksDefault();
  clubs.SetCurrentClub(RuvaClubs::kClubDriver);
  RuvaClubs::c_pTheInstance = &clubs;
  ClubMeterInfo& meter = clubs.GetClub(RuvaClubs::kClubDriver).m_Meter;
  EXPECT_FLOAT_EQ(meter.GetOutputPower(0.5f), 0.25f);
  pPlob->m_fAimAngle = 30.0f;
  EXPECT_FLOAT_EQ(meter.GetOutputPower(0.5f), 0.5f);
  RuvaClubs::c_pTheInstance = nullptr;
}

TEST_F(CreaturesServiceTest, ACreaturesShareOfABounceAndTheSpotsACrateKeepsClearOf) {
  CreaturesService& service = CreaturesService::Instance();
  XVector3 v = {10.0f, -6.0f, 0.0f};
  float xs[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  // No creature manager: the velocity stays and nothing is in the way.
  service.AdjustPlobBounce(nullptr, v);
  EXPECT_EQ(v.x, 10.0f);
  EXPECT_EQ(service.GetDropObstacleCreatures(xs, 4), 0u);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pA = m_pPlobs->CreateDummyPlob();
  Plob* pB = m_pPlobs->CreateDummyPlob();
  Plob* pC = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pA && pB && pC);
  PlobMan::Tweaks& tweaks = const_cast<PlobMan::Tweaks&>(m_pPlobs->GetTweaks());
  tweaks.m_fBackFlipHorizontalCoef = 0.1f;
  tweaks.m_fFallingBounceCoef = 0.5f;

  struct Case {
    uint32_t flags2;
    uint32_t state;
    float x, y;
  } cases[] = {
      {0, Plob::Idle, 10.0f, -6.0f},
      {Plob::kFlag2Jumped, Plob::Idle, 10.0f * 0.1f, -6.0f},
      {0, Plob::Falling, 5.0f, -3.0f},
      {Plob::kFlag2Jumped, Plob::Falling, 10.0f * 0.1f * 0.5f, -3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags2 * 100 + c.state);
    pA->m_uFlags2 = c.flags2;
    pA->m_eState = c.state;
    v = {10.0f, -6.0f, 0.0f};
    service.AdjustPlobBounce(pA, v);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
  }
  // No body keeps its velocity.
  v = {10.0f, -6.0f, 0.0f};
  service.AdjustPlobBounce(nullptr, v);
  EXPECT_EQ(v.x, 10.0f);

  // The living creatures in table order, at most the room given.
  pA->SetPosition(12.0f, 5.0f, false);
  pB->SetPosition(40.0f, 5.0f, false);
  pC->SetPosition(77.0f, 5.0f, false);
  pA->SetActive(true);
  pB->SetActive(false);
  pC->SetActive(true);
  ASSERT_EQ(service.GetDropObstacleCreatures(xs, 4), 2u);
  EXPECT_EQ(xs[0], 12.0f);
  EXPECT_EQ(xs[1], 77.0f);
  xs[0] = xs[1] = -1.0f;
  ASSERT_EQ(service.GetDropObstacleCreatures(xs, 1), 1u);
  EXPECT_EQ(xs[0], 12.0f);
  EXPECT_EQ(xs[1], -1.0f);
}

}  // namespace
