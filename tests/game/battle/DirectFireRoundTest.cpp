// The direct-fire rounds in the battle world: the line-of-fire hit model
// (the cone, what lies behind the weapon, what land or another body hides,
// the first body in line, the 16-body table, nearest-only ties), the
// fall-off damage and push with the uzi's cap, the simulation record; the
// shotgun's blast and end, the uzi's ricochet onto its shooter, the bat's
// and the prod's reach; the fire punch handing over to the creature; and
// the snapshot records with their checked restores.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BattleWorldTestSupport.h"
#include "battle/BaseballBatRound.h"
#include "battle/DirectFireRound.h"
#include "battle/FirePunchRound.h"
#include "battle/ProdRound.h"
#include "battle/ShotgunRound.h"
#include "battle/UziRound.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/SimulationData.h"
#include "golf/Weapon.h"

namespace {

using battleworld::Block;

constexpr float kPi = 3.14159265f;

class DirectFireRoundTest : public battleworld::BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    m_pTaskMan->m_uGameClock = 5000;
    // The shooter stands far to the left unless a test moves it.
    m_pShooter = Standing(10.0f, 1);
    ASSERT_NE(m_pShooter, nullptr);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pShooter));
  }
  void TearDown() override {
    for (ZymPtr<Block>& p : m_Blocks) p->CleanUp();
    m_Blocks.clear();
    BattleWorld::TearDown();
  }
  template <class T>
  T* Single(int32_t weapon) {
    Round* p = m_pWeapons->GetSingleRound(weapon);
    return p && p->GetClass()->IsA(&T::c_class) ? static_cast<T*>(p) : nullptr;
  }
  Block* Put(uint32_t cls, XVector3 at) {
    m_Blocks.push_back(ZymCreate<Block>());
    m_Blocks.back()->Place(cls, at);
    return m_Blocks.back().Get();
  }
  void ClearBlocks() {
    for (ZymPtr<Block>& p : m_Blocks) p->CleanUp();
    m_Blocks.clear();
  }
  // The round fired from the point along the aim (degrees, as the held
  // weapon sets the orientation), the held weapon there too.
  void Fire(Round& r, XVector3 at, float aim, bool bRight, uint32_t time = 5000) {
    Weapon* pHeld = m_pWeapons->GetWeapon();
    ASSERT_NE(pHeld, nullptr);
    pHeld->SetPosition(at);
    pHeld->SetFacing(bRight ? 1 : 0);
    pHeld->SetAimAngle(aim);
    vistest::Logged([&] { r.ResetRound(time, at, false, false); });
    float theta = -(aim * DirectFireRound::kDegToRad);
    if (bRight) theta = kPi - theta;
    r.SetOrientation(XVector3{0.0f, 0.0f, theta}, true, false);
  }
  void Step(Round& r, uint32_t from, uint32_t to) {
    vistest::Logged([&] {
      for (uint32_t t = from; t <= to; t += 16) r.LogicUpdate(t);
    });
  }
  std::vector<CollidableEntity*> Hits(const DirectFireRound& r) {
    return std::vector<CollidableEntity*>(r.m_aHitEntities, r.m_aHitEntities + r.CountHits());
  }

  Plob* m_pShooter = nullptr;
  std::vector<ZymPtr<Block>> m_Blocks;
};

// ---- Hit model ----------------------------------------------------------------

TEST_F(DirectFireRoundTest, TheConeTheLineOfFireAndTheLineOfSightChooseTheBodies) {
  ShotgunRound* p = Single<ShotgunRound>(ShotgunRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  WeaponData& w = *p->GetWeaponData();
  const XVector3 from = {75.0f, 40.0f, 0.0f};
  struct Body {
    float m_fX, m_fY;
    bool m_bHit;
  };
  struct Case {
    const char* m_pName;
    float m_fSpread;
    XVector3 m_vFrom;
    std::vector<Body> m_Bodies;
  };
  const Case cases[] = {
      // In the cone; behind the weapon (even well inside the range); off
      // to the side beyond the cone.
      {"cone", 20.0f, from, {{95.0f, 41.0f, true}, {65.0f, 40.0f, false}, {95.0f, 55.0f, false}}},
      // Without any cone (a negative opening) only the first body on the
      // line of fire is hit, not one beside it.
      {"first in line", -10.0f, from, {{100.0f, 40.5f, true}, {95.0f, 44.0f, false}}},
      // A body behind another on the line is hidden; the first in line
      // and one with a free line of sight are hit.
      {"hidden by a body", 90.0f, from, {{85.0f, 40.0f, true}, {95.0f, 40.0f, false}, {92.0f, 47.0f, true}}},
      // A body below the cliff's edge is hidden by the land.
      {"hidden by land", 90.0f, {40.0f, 20.0f, 0.0f}, {{64.0f, 5.0f, false}, {64.0f, 22.0f, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    w.m_fMaxRange = 40.0f;
    w.m_fSpreadAngle = c.m_fSpread;
    std::vector<Block*> blocks;
    for (const Body& b : c.m_Bodies) blocks.push_back(Put(0x10, XVector3{b.m_fX, b.m_fY, 0.0f}));
    Fire(*p, c.m_vFrom, 0.0f, true);
    const uint32_t n = p->CheckForEntitiesInRange(DirectFireRound::kIgnoreGravestones);
    const std::vector<CollidableEntity*> hits = Hits(*p);
    EXPECT_EQ(n, hits.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
      const bool bFound = std::find(hits.begin(), hits.end(), blocks[i]) != hits.end();
      EXPECT_EQ(bFound, c.m_Bodies[i].m_bHit) << "body " << i;
    }
    vistest::Logged([&] { p->DeactivateRound(Round::kResultBattleEnded); });
    ClearBlocks();
  }
}

TEST_F(DirectFireRoundTest, SeventeenBodiesInTheConeFillTheTableWithTheFirstSixteen) {
  ShotgunRound* p = Single<ShotgunRound>(ShotgunRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  WeaponData& w = *p->GetWeaponData();
  w.m_fMaxRange = 40.0f;
  w.m_fSpreadAngle = 90.0f;
  const XVector3 from = {80.0f, 40.0f, 0.0f};
  // A fan at 25 units, 5 degrees apart: each in plain sight.
  std::vector<Block*> blocks;
  for (int32_t k = -8; k <= 8; ++k) {
    const float a = (float)k * 5.0f * DirectFireRound::kDegToRad;
    blocks.push_back(Put(0x2, XVector3{from.x + 25.0f * std::cos(a), from.y + 25.0f * std::sin(a), 0.0f}));
  }
  Fire(*p, from, 0.0f, true);
  EXPECT_EQ(p->CheckForEntitiesInRange(DirectFireRound::kIgnoreGravestones), DirectFireRound::kMaxHits);
  for (uint32_t i = 0; i < DirectFireRound::kMaxHits; ++i) {
    EXPECT_EQ(p->m_aHitEntities[i], blocks[i]) << i;
    EXPECT_NEAR(p->m_aHitDistances[i], 25.0f, 0.001f);
  }
  // With one gone, all the others fit.
  blocks[3]->CleanUp();
  EXPECT_EQ(p->CheckForEntitiesInRange(DirectFireRound::kIgnoreGravestones), DirectFireRound::kMaxHits);
  const std::vector<CollidableEntity*> hits = Hits(*p);
  EXPECT_NE(std::find(hits.begin(), hits.end(), blocks[16]), hits.end());
  EXPECT_EQ(std::find(hits.begin(), hits.end(), blocks[3]), hits.end());
  // The gravestones the guns leave out.
  ClearBlocks();
  Put(0x20, XVector3{from.x + 10.0f, from.y, 0.0f});
  EXPECT_EQ(p->CheckForEntitiesInRange(DirectFireRound::kIgnoreGravestones), 0u);
  EXPECT_EQ(p->CheckForEntitiesInRange(0), 1u);
}

TEST_F(DirectFireRoundTest, TheDamagePassFallsOffOverTheRangeAndTheNearestOnlyModeTakesTheLowerIndexOnATie) {
  ShotgunRound* p = Single<ShotgunRound>(ShotgunRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  WeaponData& w = *p->GetWeaponData();
  EXPECT_FLOAT_EQ(w.m_fMaxRange, 50.0f);
  EXPECT_FLOAT_EQ(w.m_fSpreadAngle, 90.0f);
  const XVector3 from = {80.0f, 40.0f, 0.0f};
  // Two at exactly 20 units, one above and one below the line.
  Block* pUpper = Put(0x10, XVector3{96.0f, 52.0f, 0.0f});
  Block* pLower = Put(0x10, XVector3{96.0f, 28.0f, 0.0f});
  Fire(*p, from, 0.0f, true);
  ASSERT_EQ(p->CheckForEntitiesInRange(DirectFireRound::kIgnoreGravestones), 2u);
  ASSERT_EQ(p->m_aHitDistances[0], p->m_aHitDistances[1]);
  p->DamageEntitiesInRange(ShotgunRound::kLift, true);
  EXPECT_EQ(p->m_pNearestTarget, pUpper);
  EXPECT_TRUE(pLower->m_Impulses.empty());
  EXPECT_EQ(pLower->m_iPendingDamage, 0);
  // f = 1 - 20 / 50: push 150 f along (0.8, 0.6) plus 0.75 of it upwards;
  // damage floor(1 + 9 f + 0.5).
  ASSERT_EQ(pUpper->m_Impulses.size(), 1u);
  const float f = 1.0f - 20.0f / 50.0f;
  const float push = 150.0f * f;
  EXPECT_NEAR(pUpper->m_Impulses[0].x, 0.8f * push, 0.001f);
  EXPECT_NEAR(pUpper->m_Impulses[0].y, 0.6f * push + push * 0.75f, 0.001f);
  EXPECT_EQ(pUpper->m_iPendingDamage, 6);
  // Every entry when not nearest-only.
  p->DamageEntitiesInRange(0.0f, false);
  EXPECT_EQ(p->m_pNearestTarget, nullptr);
  EXPECT_EQ(pUpper->m_iPendingDamage, 12);
  ASSERT_EQ(pLower->m_Impulses.size(), 1u);
  EXPECT_NEAR(pLower->m_Impulses[0].y, -0.6f * push, 0.001f);
}

TEST_F(DirectFireRoundTest, UziDamageKeepsPendingDamageAtMostFifty) {
  UziRound* p = Single<UziRound>(UziRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->GetWeaponData()->m_round.fMaxDamage, 8.0f);
  const XVector3 from = {80.0f, 40.0f, 0.0f};
  struct Case {
    int32_t m_iPending, m_iAfter;
  };
  const Case cases[] = {{0, 8}, {42, 50}, {45, 50}, {50, 50}, {60, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iPending);
    Block* pBlock = Put(0x10, XVector3{100.0f, 40.0f, 0.0f});
    pBlock->m_iPendingDamage = c.m_iPending;
    Fire(*p, from, 0.0f, true);
    ASSERT_EQ(p->CheckForEntitiesInRange(DirectFireRound::kIgnoreGravestones), 1u);
    p->DamageEntitiesInRange(UziRound::kLift, false);
    EXPECT_EQ(pBlock->m_iPendingDamage, c.m_iAfter);
    EXPECT_EQ(pBlock->m_Impulses.size(), 1u);
    vistest::Logged([&] { p->DeactivateRound(Round::kResultBattleEnded); });
    ClearBlocks();
  }
}

TEST_F(DirectFireRoundTest, UziAgainstASlidingCreatureChangesItsSlideAtLeastTenFast) {
  UziRound* p = Single<UziRound>(UziRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  Plob* pTarget = Standing(90.0f, Plob::Sliding);
  ASSERT_NE(pTarget, nullptr);
  pTarget->SetPosition(90.0f, 40.0f, true);
  pTarget->m_uSlideStepsSinceBounce = 6;
  const XVector3 centre = pTarget->GetCollisionVolume()->m_vCentre;
  // From the side the new speed is 30 to 40 along the push; straight from
  // below the push has no sideways part and the speed is held at 10.
  struct Case {
    XVector3 m_vFrom;
    float m_fAim;
    float m_fMin, m_fMax;
  };
  const Case cases[] = {{{70.0f, centre.y, 0.0f}, 0.0f, 30.0f, 40.0f}, {{centre.x, 20.0f, 0.0f}, 90.0f, 10.0f, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_fAim);
    Fire(*p, c.m_vFrom, c.m_fAim, true);
    ASSERT_EQ(p->CheckForEntitiesInRange(DirectFireRound::kIgnoreGravestones), 1u);
    vistest::Logged([&] { p->DamageEntitiesInRange(UziRound::kLift, false); });
    EXPECT_EQ(pTarget->m_eState, (uint32_t)Plob::Sliding);
    EXPECT_GE(std::fabs(pTarget->m_fWalkSpeed), c.m_fMin);
    EXPECT_LE(std::fabs(pTarget->m_fWalkSpeed), c.m_fMax);
    // Not thrown: still at rest where it slid.
    EXPECT_FLOAT_EQ(pTarget->GetVelocity().y, 0.0f);
    vistest::Logged([&] { p->DeactivateRound(Round::kResultBattleEnded); });
  }
}

TEST_F(DirectFireRoundTest, ASimulatedShotTouchesNobodyAndRecordsAtMostFiveBodies) {
  ShotgunRound* p = Single<ShotgunRound>(ShotgunRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  const XVector3 from = {80.0f, 40.0f, 0.0f};
  std::vector<Block*> blocks;
  for (int32_t k = -3; k <= 3; ++k) {
    const float a = (float)k * 10.0f * DirectFireRound::kDegToRad;
    blocks.push_back(Put(0x10, XVector3{from.x + 20.0f * std::cos(a), from.y + 20.0f * std::sin(a), 0.0f}));
  }
  SimulationData sim;
  p->m_uRoundFlags |= Round::kSimulation;
  Fire(*p, from, 0.0f, true);
  p->SetSimulationData(&sim, "test");
  ASSERT_EQ(p->CheckForEntitiesInRange(DirectFireRound::kIgnoreGravestones), 7u);
  p->DamageEntitiesInRange(ShotgunRound::kLift, false);
  for (uint32_t i = 0; i < SimulationData::kMaxExplosionBodies; ++i) {
    EXPECT_EQ(sim.m_pExplosionBodies[i], blocks[i]);
    EXPECT_FLOAT_EQ(sim.m_fExplosionDamages[i], 6.0f);
  }
  // A second pass adds the damage and replaces the push.
  p->m_aHitDistances[0] = 0.0f;
  p->DamageEntitiesInRange(0.0f, false);
  EXPECT_FLOAT_EQ(sim.m_fExplosionDamages[0], 16.0f);
  // At no distance the push is along the difference itself.
  EXPECT_FLOAT_EQ(sim.m_vExplosionPushes[0].y, (blocks[0]->GetPosition().y - from.y) * 150.0f);
  for (Block* b : blocks) {
    EXPECT_TRUE(b->m_Impulses.empty());
    EXPECT_EQ(b->m_iPendingDamage, 0);
  }
  vistest::Logged([&] { p->DeactivateRound(Round::kResultBattleEnded); });
  p->m_uRoundFlags &= ~(Round::kSimulation | Round::kSimulationEnded);
}

// ---- Guns -----------------------------------------------------------------------

TEST_F(DirectFireRoundTest, TheShotgunHurtsOnlyTheNearestAndEndsASecondLater) {
  ShotgunRound* p = Single<ShotgunRound>(ShotgunRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  const WeaponData::DamageData_t& round = p->GetWeaponData()->m_round;
  // The blast's explosion record: the weapon's reach, its own fixed
  // damage, no land cut and no picture of its own.
  ExplosionData blast;
  p->FillBlast(blast, XVector3{90.0f, 38.0f, 0.0f});
  EXPECT_FLOAT_EQ(blast.m_fCentreX, 90.0f);
  EXPECT_FLOAT_EQ(blast.m_fCentreY, 38.0f);
  EXPECT_FLOAT_EQ(blast.m_fOuterDamageRadius, round.fOuterDamageRadius);
  EXPECT_FLOAT_EQ(blast.m_fOuterPushRadius, round.fOuterPushRadius);
  EXPECT_FLOAT_EQ(blast.m_fMaxDamage, 5.0f);
  EXPECT_FLOAT_EQ(blast.m_fMinDamage, 5.0f);
  EXPECT_FLOAT_EQ(blast.m_fLandscapeCutRadius, 0.0f);
  EXPECT_EQ(blast.m_uGraphicsFlag, 1u);
  const XVector3 from = {80.0f, 40.0f, 0.0f};
  struct Case {
    const char* m_pName;
    std::vector<XVector3> m_Bodies;
  };
  const Case cases[] = {
      {"three in the cone", {{100.0f, 45.0f, 0.0f}, {90.0f, 38.0f, 0.0f}, {110.0f, 30.0f, 0.0f}}},
      {"nobody", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // The explosion manager the blast goes off in.
    ZymPtr<ExplosionMan> pExplosions = ZymCreate<ExplosionMan>();
    vistest::Logged([&] { pExplosions->Initialize(); });
    std::vector<Block*> blocks;
    for (const XVector3& at : c.m_Bodies) blocks.push_back(Put(0x10, at));
    Fire(*p, from, 0.0f, true, 5000);
    Step(*p, 5016, 5016);
    EXPECT_TRUE(p->m_bFired);
    EXPECT_EQ(p->m_EndTime, 5016u + ShotgunRound::kEndDelay);
    // The nearest takes the shot's 8, and, standing at the blast's centre,
    // the blast's 5 and the 5 the explosions give a pushed body of the
    // barrels' class (0x10); the blast reaches no other.
    for (size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(blocks[i]->m_Impulses.size(), i == 1 ? 1u : 0u) << i;
      EXPECT_EQ(blocks[i]->m_iPendingDamage, i == 1 ? 8 + 5 + 5 : 0) << i;
    }
    if (blocks.empty()) {
      // Open air all the way: no blast.
      EXPECT_EQ(pExplosions->GetNumExplosions(), 0u);
    } else {
      // One explosion at the nearest body's centre, of the weapon's reach,
      // without a picture: no explosion mesh is shown.
      ASSERT_EQ(pExplosions->GetNumExplosions(), 1u);
      const ExplosionMan::Record& r = pExplosions->GetRecord(0);
      EXPECT_FLOAT_EQ(r.m_vCentre.x, 90.0f);
      EXPECT_FLOAT_EQ(r.m_vCentre.y, 38.0f);
      EXPECT_FLOAT_EQ(r.m_fRadius, round.fOuterDamageRadius);
      EXPECT_EQ(r.m_uNoGraphics, 1u);
      EXPECT_EQ(pExplosions->GetMeshRingIndex(), 0u);
    }
    Step(*p, 5032, 6000);
    EXPECT_TRUE(p->IsInFlight());
    Step(*p, 6016, 6016);
    EXPECT_FALSE(p->IsInFlight());
    EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
    EXPECT_EQ(pExplosions->GetNumExplosions(), blocks.empty() ? 0u : 1u);
    // The explosion's time runs out and its activity goes.
    pExplosions->LogicUpdate(6016 + ExplosionMan::kMaxExplosionTime);
    EXPECT_EQ(pExplosions->GetNumExplosions(), 0u);
    ClearBlocks();
  }
}

TEST_F(DirectFireRoundTest, AnUziBulletStrikingLandBesideTheShooterBlastsItAndEndsTheBurst) {
  UziRound* p = Single<UziRound>(UziRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  // The shooter in the air just right of the cliff, firing left into it.
  m_pShooter->SetPosition(63.5f, 11.0f, true);
  const XVector3 hand = {63.5f, 12.0f, 0.0f};
  Fire(*p, hand, 0.0f, false, 5000);
  EXPECT_EQ(p->m_BulletsLeft, UziRound::kBullets);
  Step(*p, 5016, 5048);
  EXPECT_EQ(p->m_BulletsLeft, UziRound::kBullets);
  Step(*p, 5064, 5064);
  EXPECT_EQ(p->m_BulletsLeft, 0);
  // Pushed away from the wall by the uzi's push.
  const XVector3 v = m_pShooter->GetVelocity();
  EXPECT_GT(v.x, 0.0f);
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), p->GetWeaponData()->m_round.fMaxPush, 0.001f);
  EXPECT_TRUE(p->IsInFlight());
  Step(*p, 5080, 5128);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
}

TEST_F(DirectFireRoundTest, AnUziBurstIntoOpenAirFiresThirtyBulletsEveryFourthStep) {
  UziRound* p = Single<UziRound>(UziRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  Fire(*p, XVector3{80.0f, 40.0f, 0.0f}, 30.0f, true, 5000);
  const uint32_t lastBullet = 5000 + 16 * 4 * UziRound::kBullets;
  Step(*p, 5016, lastBullet);
  EXPECT_EQ(p->m_BulletsLeft, 0);
  Step(*p, lastBullet + 16, lastBullet + 48);
  EXPECT_TRUE(p->IsInFlight());
  Step(*p, lastBullet + 64, lastBullet + 64);
  EXPECT_FALSE(p->IsInFlight());
}

// ---- Melee ----------------------------------------------------------------------

TEST_F(DirectFireRoundTest, TheBatReachesSevenUnitsUpOnTheFacedSideAndMissesCrates) {
  BaseballBatRound* p = Single<BaseballBatRound>(BaseballBatRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  const XVector3 at = {90.0f, 40.0f, 0.0f};
  m_pShooter->SetPosition(at, true);
  m_pShooter->m_fAimAngle = 0.0f;
  struct Case {
    bool m_bRight;
    float m_fDx, m_fDy;
    uint32_t m_uClass;
    bool m_bHit;
  };
  const Case cases[] = {
      {true, 3.0f, 7.0f, 0x2, true},   {true, 3.0f, 8.0f, 0x2, false},  {true, 3.0f, -7.0f, 0x80, true},
      {true, 3.0f, 0.0f, 0x8, false},  {true, 0.0f, 2.0f, 0x2, true},   {false, 0.0f, 2.0f, 0x2, false},
      {false, -3.0f, 2.0f, 0x2, true}, {true, -3.0f, 2.0f, 0x2, false}, {true, 3.0f, 2.0f, 0x1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_bRight << " " << c.m_fDx << " " << c.m_fDy << " " << c.m_uClass);
    m_pShooter->m_eFacing = c.m_bRight ? 1 : 0;
    Block* pBlock = Put(c.m_uClass, XVector3{at.x + c.m_fDx, at.y + c.m_fDy, 0.0f});
    Fire(*p, at, 0.0f, c.m_bRight, 5000);
    Step(*p, 5016, 5016);
    ASSERT_EQ(pBlock->m_Impulses.size(), c.m_bHit ? 1u : 0u);
    if (c.m_bHit) {
      EXPECT_NEAR(pBlock->m_Impulses[0].x, c.m_bRight ? 200.0f : -200.0f, 0.01f);
      EXPECT_NEAR(pBlock->m_Impulses[0].y, 0.0f, 0.01f);
      EXPECT_EQ(pBlock->m_iPendingDamage, 40);
    }
    // The round ends 1000 ms after the shot whatever it hit.
    Step(*p, 5032, 5984);
    EXPECT_TRUE(p->IsInFlight());
    Step(*p, 6000, 6000);
    EXPECT_FALSE(p->IsInFlight());
    EXPECT_EQ(p->m_EndTime, 0u);
    ClearBlocks();
  }
}

TEST_F(DirectFireRoundTest, TheProdNudgesThirtySidewaysAndSixUpAndNeverDamages) {
  ProdRound* p = Single<ProdRound>(ProdRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  const XVector3 at = {90.0f, 40.0f, 0.0f};
  m_pShooter->SetPosition(at, true);
  m_pShooter->m_fAimAngle = 60.0f;
  struct Case {
    bool m_bRight;
    float m_fDx, m_fDy;
    uint32_t m_uClass;
    bool m_bHit;
  };
  const Case cases[] = {
      {true, 3.0f, 5.0f, 0x2, true},   {true, 3.0f, 6.0f, 0x2, false},    {false, -3.0f, 0.0f, 0x40, true},
      {true, 3.0f, 0.0f, 0x10, false}, {true, 3.0f, 0.0f, 0x1000, false}, {false, 3.0f, 0.0f, 0x2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_bRight << " " << c.m_fDx << " " << c.m_fDy << " " << c.m_uClass);
    m_pShooter->m_eFacing = c.m_bRight ? 1 : 0;
    m_pShooter->m_bSlideHit = 0;
    Block* pBlock = Put(c.m_uClass, XVector3{at.x + c.m_fDx, at.y + c.m_fDy, 0.0f});
    Fire(*p, at, 0.0f, c.m_bRight, 5000);
    Step(*p, 5016, 5016);
    EXPECT_EQ(m_pShooter->m_bSlideHit, 1);
    ASSERT_EQ(pBlock->m_Impulses.size(), c.m_bHit ? 1u : 0u);
    if (c.m_bHit) {
      EXPECT_FLOAT_EQ(pBlock->m_Impulses[0].x, c.m_bRight ? 30.0f : -30.0f);
      EXPECT_FLOAT_EQ(pBlock->m_Impulses[0].y, 6.0f);
    }
    EXPECT_EQ(pBlock->m_iPendingDamage, 0);
    Step(*p, 5032, 5984);
    EXPECT_TRUE(p->IsInFlight());
    Step(*p, 6000, 6000);
    EXPECT_FALSE(p->IsInFlight());
    // The end time stays set.
    EXPECT_EQ(p->m_EndTime, 6000u);
    ClearBlocks();
  }
  m_pShooter->m_bSlideHit = 0;
}

TEST_F(DirectFireRoundTest, TheFirePunchStartsTheCreaturesSequenceAndEndsWhenTheCreatureSays) {
  FirePunchRound* p = Single<FirePunchRound>(FirePunchRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  // A simulated punch ends on its first step and leaves the creature be.
  SimulationData sim;
  p->m_uRoundFlags |= Round::kSimulation;
  Fire(*p, XVector3{10.0f, StandingY() + 2.0f, 0.0f}, 0.0f, true, 5000);
  p->SetSimulationData(&sim, "test");
  Step(*p, 5016, 5016);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_FALSE(p->m_bStarted);
  EXPECT_NE(m_pShooter->m_eState, (uint32_t)Plob::FirePunching);
  p->m_uRoundFlags &= ~(Round::kSimulation | Round::kSimulationEnded);

  Fire(*p, XVector3{10.0f, StandingY() + 2.0f, 0.0f}, 0.0f, true, 6000);
  Step(*p, 6016, 6016);
  EXPECT_TRUE(p->m_bStarted);
  EXPECT_EQ(m_pShooter->m_eState, (uint32_t)Plob::FirePunching);
  vistest::Logged([&] { g_BattleObjects->EndFirePunch(); });
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
}

// ---- Snapshots -----------------------------------------------------------------

TEST_F(DirectFireRoundTest, RecordsHaveTheirSizesAndLayoutAndBadOnesAreRefused) {
  ShotgunRound* pShotgun = Single<ShotgunRound>(ShotgunRound::kWeaponId);
  UziRound* pUzi = Single<UziRound>(UziRound::kWeaponId);
  BaseballBatRound* pBat = Single<BaseballBatRound>(BaseballBatRound::kWeaponId);
  ProdRound* pProd = Single<ProdRound>(ProdRound::kWeaponId);
  FirePunchRound* pPunch = Single<FirePunchRound>(FirePunchRound::kWeaponId);
  ASSERT_TRUE(pShotgun && pUzi && pBat && pProd && pPunch);
  pShotgun->m_bFired = 1;
  pShotgun->m_EndTime = 0x01020304;
  pUzi->m_StepsToNextBullet = 3;
  pUzi->m_BulletsLeft = 17;
  pBat->m_bFired = 1;
  pBat->m_EndTime = 7000;
  pProd->m_EndTime = 8000;
  pPunch->m_bStarted = 1;
  struct Case {
    Round* m_pRound;
    uint32_t m_uSize;
    std::vector<uint32_t> m_Words;
    // A byte whose bad value is refused.
    size_t m_uBadAt;
    uint8_t m_uBad;
  };
  const Case cases[] = {
      {pShotgun, 201, {1, 0x01020304}, 0, 2}, {pUzi, 201, {3, 17}, 0, 5},    {pUzi, 201, {3, 17}, 4, 31},
      {pBat, 201, {1, 7000}, 1, 1},           {pProd, 201, {0, 8000}, 0, 7}, {pPunch, 194, {}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pRound->GetClass()->GetName());
    EXPECT_EQ(c.m_pRound->GetDataSize(), c.m_uSize);
    std::vector<uint8_t> bytes = battleworld::Snapshot(*c.m_pRound);
    ASSERT_EQ(bytes.size(), c.m_uSize);
    for (size_t i = 0; i < c.m_Words.size(); ++i) EXPECT_EQ(battleworld::U32At(bytes, 4 * i), c.m_Words[i]) << i;
    if (c.m_uSize == 194) {
      EXPECT_EQ(bytes[0], 1);
    }
    EXPECT_TRUE(battleworld::Restore(*c.m_pRound, bytes));
    EXPECT_EQ(battleworld::Snapshot(*c.m_pRound), bytes);
    std::vector<uint8_t> bad = bytes;
    bad[c.m_uBadAt] = c.m_uBad;
    vistest::Logged([&] { EXPECT_FALSE(battleworld::Restore(*c.m_pRound, bad)); });
    EXPECT_EQ(battleworld::Snapshot(*c.m_pRound), bytes);
    bytes.pop_back();
    vistest::Logged([&] { EXPECT_FALSE(battleworld::Restore(*c.m_pRound, bytes)); });
  }
}

}  // namespace
