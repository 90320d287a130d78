// The shot planner and its scoring on the planner world: the target list
// (enemies in play, alive and not drowning, in creature order), the
// ballistic solver (the solved launch reaches the target; a launch against
// the drawn facing flips the facing and negates the aim; too far is no
// solution), the gun aim, the first skip-go kept as the best shot whatever
// its score, the blast test on the first creature of the hit list only for
// weapons that ask for one, and the hit-list scoring (a kill scores
// "PlobDiedScore" in place of the damage, friends count against the shot,
// near misses).
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "PlannerWorldTestSupport.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "battle/TotemRound.h"
#include "golf/WeaponData.h"

using namespace plannerworld;

namespace {

class ShotManTest : public PlannerWorld {
 protected:
  void SetUp() override {
    PlannerWorld::SetUp();
    m_pShots = ShotMan::GetInstance();
    m_pShots->ResetBestShot();
    m_pNodes = NodeMan::GetInstance();
  }
  // Runs every candidate of the weapon; the candidates run.
  uint32_t RunWeapon(int32_t weapon) {
    uint32_t updates = 0;
    vistest::Logged([&] {
      if (m_pShots->StartFirstTest(weapon)) return;
      while (updates < 5000 && !m_pShots->UpdateTest(weapon)) ++updates;
    });
    return m_pShots->GetTestsRun();
  }
  ShotMan* m_pShots = nullptr;
  NodeMan* m_pNodes = nullptr;
};

TEST_F(ShotManTest, TargetsAreTheLivingEnemiesInPlayInCreatureOrder) {
  for (uint32_t i = 0; i < 9; ++i) {
    Plob* p = m_pPlobs->CreateDummyPlob();
    ASSERT_NE(p, nullptr);
    p->m_uTeam = i % 3 == 0 ? 0 : 1;
    p->m_iHitPoints = 50;
    p->SetActive(true);
    p->SetPosition(XVector3{ColumnX(600 + 30 * (int32_t)i), m_fGroundY + 1.0f, 0.0f}, true);
  }
  // Creature 1 dead, creature 4 drowning, creature 5 out of play.
  m_pPlobs->GetPlob(1)->m_iHitPoints = 0;
  m_pPlobs->GetPlob(4)->ChangePlobState(Plob::Drowning);
  m_pPlobs->GetPlob(5)->SetActive(false);
  ASSERT_TRUE(m_pShots->FindTargets(Self()));
  std::vector<uint32_t> expected;
  for (uint32_t i = 0; i < m_pPlobs->GetNumPlobs(); ++i) {
    Plob* p = m_pPlobs->GetPlob(i);
    if (p->m_uTeam == 1 && i != 1 && i != 4 && i != 5) expected.push_back(i);
  }
  ASSERT_EQ(m_pShots->GetNumTargets(), expected.size());
  for (uint32_t k = 0; k < expected.size(); ++k) {
    const ShotMan::Target& t = m_pShots->GetTarget(k);
    Plob* p = m_pPlobs->GetPlob(expected[k]);
    EXPECT_EQ(t.m_pPlob, p) << k;
    EXPECT_EQ(t.m_fX, p->GetPosition().x) << k;
    EXPECT_EQ(t.m_fY, p->GetPosition().y + 5.0f) << k;
  }
  // Seen from an enemy, the computer's own creature is the only target.
  ASSERT_TRUE(m_pShots->FindTargets(m_pPlobs->GetPlob(2)));
  EXPECT_EQ(m_pShots->GetTarget(0).m_pPlob, Self());
  // Without enemies there is nothing to aim at.
  for (uint32_t i = 1; i < m_pPlobs->GetNumPlobs(); ++i) m_pPlobs->GetPlob(i)->m_uTeam = 0;
  EXPECT_FALSE(m_pShots->FindTargets(Self()));
  EXPECT_EQ(m_pShots->GetNumTargets(), 0u);
}

TEST_F(ShotManTest, TheBallisticSolverReachesTheTargetAndTurnsAShotThatPointsTheWrongWay) {
  const WeaponData* pData = m_pWeapons->GetWeaponData(0);
  ASSERT_NE(pData, nullptr);
  const float g = pData->m_fGravityFactor * m_pCollisions->GetGravity().y;
  struct Case {
    const char* m_pName;
    uint32_t m_uFacing;
    float m_fAim;
    float m_fDx, m_fDy;
    bool m_bSolved;
    uint32_t m_uFacingOut;
    float m_fAimOut;
  };
  const Case cases[] = {
      {"right and up", 1, 45.0f, 60.0f, 10.0f, true, 1, 45.0f},
      {"left and level", 0, 30.0f, -50.0f, 0.0f, true, 0, 30.0f},
      {"facing away, aimed down", 1, -45.0f, -50.0f, 0.0f, true, 0, 45.0f},
      {"facing away, left aimed down", 0, -40.0f, 60.0f, 0.0f, true, 1, 40.0f},
      {"beyond the fastest launch", 1, 45.0f, 4000.0f, 0.0f, false, 1, 45.0f},
      {"above the aim line", 1, 10.0f, 20.0f, 40.0f, false, 1, 10.0f},
  };
  for (const Case& c : cases) {
    Shot s;
    s.m_iWeapon = 0;
    s.m_uFacing = c.m_uFacing;
    s.m_fAim = c.m_fAim;
    s.m_fOriginX = 30.0f;
    s.m_fOriginY = 40.0f;
    s.m_fTargetX = s.m_fOriginX + c.m_fDx;
    s.m_fTargetY = s.m_fOriginY + c.m_fDy;
    const bool bSolved = m_pShots->TargetProjectile(s);
    EXPECT_EQ(bSolved, c.m_bSolved) << c.m_pName;
    EXPECT_EQ(s.m_uFacing, c.m_uFacingOut) << c.m_pName;
    EXPECT_EQ(s.m_fAim, c.m_fAimOut) << c.m_pName;
    if (!bSolved) continue;
    const float vx = s.m_fLaunchVelocityX, vy = s.m_fLaunchVelocityY;
    // The flight without wind passes through the target.
    const float t = c.m_fDx / vx;
    EXPECT_GT(t, 0.0f) << c.m_pName;
    EXPECT_NEAR(vy * t + 0.5f * g * t * t, c.m_fDy, 0.01f) << c.m_pName;
    // The launch points along the shot's own facing and aim.
    const float rad = s.m_fAim * 0.017453292f;
    EXPECT_NEAR(vx, (s.m_uFacing == 1 ? 1.0f : -1.0f) * std::cos(rad) * std::hypot(vx, vy), 0.01f) << c.m_pName;
    EXPECT_NEAR(vy, std::sin(rad) * std::hypot(vx, vy), 0.01f) << c.m_pName;
    const float speed = pData->m_fMinShotPower + s.m_fPower * (pData->m_fMaxShotPower - pData->m_fMinShotPower);
    EXPECT_NEAR(speed, std::hypot(vx, vy), 0.01f) << c.m_pName;
  }
}

TEST_F(ShotManTest, TheGunAimFoldsBackwardAnglesOntoTheLeftFacing) {
  struct Case {
    float m_fDx, m_fDy;
    uint32_t m_uFacing;
    float m_fAim;
  };
  const Case cases[] = {
      {10.0f, 10.0f, 1, 45.0f},
      {-10.0f, 10.0f, 0, 45.0f},
      {-10.0f, -10.0f, 0, -45.0f},
      {10.0f, 0.0f, 1, 0.0f},
  };
  for (const Case& c : cases) {
    Shot s;
    s.m_iWeapon = 7;
    s.m_fTargetX = c.m_fDx;
    s.m_fTargetY = c.m_fDy;
    const bool bInRange = m_pShots->TargetGun(s);
    EXPECT_EQ(s.m_uFacing, c.m_uFacing) << c.m_fDx << "," << c.m_fDy;
    EXPECT_NEAR(s.m_fAim, c.m_fAim, 1e-4f) << c.m_fDx << "," << c.m_fDy;
    const WeaponData* pData = m_pWeapons->GetWeaponData(7);
    EXPECT_EQ(bInRange, pData->m_fMinAimAngle <= s.m_fAim && s.m_fAim <= pData->m_fMaxAimAngle);
  }
}

TEST_F(ShotManTest, TheFirstSkipGoIsKeptWhateverItsScore) {
  const XVector3 at = Self()->GetPosition();
  m_pNodes->NoSearch(at.x, at.y);
  ASSERT_TRUE(m_pShots->FindTargets(Self()));
  EXPECT_EQ(RunWeapon(42), 1u);
  const Shot& best = m_pShots->GetBestShot();
  EXPECT_EQ(best.m_iWeapon, 42);
  EXPECT_EQ(best.m_fTargetX, at.x);
  EXPECT_EQ(best.m_fTargetY, at.y);
  const uint32_t firstId = best.m_uId;
  const float firstScore = best.m_fScore;
  // Another skip go scoring no better leaves the first one.
  RunWeapon(42);
  if (m_pShots->GetTestShot().m_fScore <= firstScore) {
    EXPECT_EQ(m_pShots->GetBestShot().m_uId, firstId);
  }
  // A best shot of another weapon is replaced only by a higher score.
  m_pShots->ResetBestShot();
  m_pShots->GetBestShot().m_iWeapon = 0;
  m_pShots->GetBestShot().m_fScore = 1.0e6f;
  RunWeapon(42);
  EXPECT_EQ(m_pShots->GetBestShot().m_iWeapon, 0);
}

TEST_F(ShotManTest, AKillScoresPlobDiedScoreAndFriendsCountAgainstTheShot) {
  ASSERT_TRUE(m_pShots->FindTargets(Self()));
  const ShotScore& W = m_pShots->GetWeights(0);
  Plob* pEnemy = m_pPlobs->GetPlob(1);
  Plob* pFriend = m_pPlobs->CreateDummyPlob();
  ASSERT_NE(pFriend, nullptr);
  pFriend->m_uTeam = 0;
  pFriend->m_iHitPoints = 100;
  pFriend->SetActive(true);
  pFriend->SetPosition(XVector3{ColumnX(700), m_fGroundY + 1.0f, 0.0f}, true);
  struct Hit {
    CollidableEntity* m_pBody;
    float m_fDamage;
  };
  struct Case {
    const char* m_pName;
    Hit m_Hits[2];
    float m_fDamageSlot;
    float m_fDiedSlot;
    float m_fNearMissSlot;
    uint32_t m_uThought;
    bool m_bPositive;
  };
  const Case cases[] = {
      {"enemy hurt", {{pEnemy, 30.0f}, {nullptr, 0.0f}}, 30.0f, 0.0f, 0.0f, 0, true},
      {"enemy killed", {{pEnemy, 120.0f}, {nullptr, 0.0f}}, 0.0f, W[ShotScore::kPlobDied], 0.0f, 12, true},
      {"two killed",
       {{pEnemy, 100.0f}, {m_pPlobs->GetPlob(2), 101.0f}},
       0.0f,
       2.0f * W[ShotScore::kPlobDied],
       0.0f,
       14,
       true},
      {"friend hurt", {{pFriend, 30.0f}, {nullptr, 0.0f}}, 30.0f, 0.0f, 0.0f, 0, false},
      {"enemy brushed", {{pEnemy, 0.0f}, {nullptr, 0.0f}}, 0.0f, 0.0f, W[ShotScore::kNearMiss], 0, true},
      {"own creature", {{Self(), 50.0f}, {nullptr, 0.0f}}, 0.0f, 0.0f, 0.0f, 0, false},
  };
  for (const Case& c : cases) {
    Shot& T = m_pShots->EditTestShot();
    T.Reset();
    T.m_iWeapon = 2;
    T.m_uFacing = 1;
    T.m_fOriginX = Self()->GetPosition().x;
    T.m_fOriginY = Self()->GetPosition().y + 2.5f;
    T.m_fEndX = T.m_fOriginX + 100.0f;
    T.m_fEndY = m_fGroundY;
    SimulationData& sim = m_pShots->GetSimulationData();
    sim = SimulationData{};
    for (uint32_t i = 0; i < 2; ++i) {
      sim.m_pExplosionBodies[i] = c.m_Hits[i].m_pBody;
      sim.m_fExplosionDamages[i] = c.m_Hits[i].m_fDamage;
    }
    m_pShots->ResetBestShot();
    vistest::Logged([&] { m_pShots->ScoreWeapon(); });
    const Shot& t = m_pShots->GetTestShot();
    EXPECT_EQ(t.m_ShotScore[ShotScore::kPlobDamage], c.m_fDamageSlot) << c.m_pName;
    EXPECT_EQ(t.m_ShotScore[ShotScore::kPlobDied], c.m_fDiedSlot) << c.m_pName;
    EXPECT_EQ(t.m_ShotScore[ShotScore::kNearMiss], c.m_fNearMissSlot) << c.m_pName;
    EXPECT_EQ(t.m_uThought, c.m_uThought) << c.m_pName;
    EXPECT_EQ(t.m_fScore, t.m_ShotScore[ShotScore::kEffectSum] + t.m_ShotScore[ShotScore::kPositionSum] +
                              t.m_ShotScore[ShotScore::kKnockOnSum] + t.m_ShotScore[ShotScore::kPenaltySum])
        << c.m_pName;
    // Friends weigh "FriendlyPlobPenalty" on the damage.
    if (c.m_Hits[0].m_pBody == pFriend) {
      EXPECT_LT(t.m_ShotScore[ShotScore::kFriendlyPlob], 0.0f) << c.m_pName;
      EXPECT_LT(t.m_ShotScore[ShotScore::kEffectSum], 0.0f) << c.m_pName;
    }
    // A shot that scores is kept as the best; one that does not is not.
    const bool bKept = m_pShots->GetBestShot().m_iWeapon == 2;
    EXPECT_EQ(bKept, t.m_fScore > 0.0f) << c.m_pName;
    if (c.m_bPositive) {
      EXPECT_GT(t.m_ShotScore[ShotScore::kEffectSum], 0.0f) << c.m_pName;
    }
  }
}

TEST_F(ShotManTest, ATotemHitCountsForItsSideAndWeighsTheBarrelsHitWithIt) {
  ASSERT_TRUE(m_pShots->FindTargets(Self()));
  const ShotScore& W = m_pShots->GetWeights(0);
  // A barrel and a totem struck together; the totem of the computer's own
  // team style (its game slot's side, here 0) is a friend's, any other an
  // enemy's, so the barrel weighs -1 or +1 barrel scores.
  Marker barrel;
  barrel.Place(0x10, XVector3{ColumnX(600), m_fGroundY + 1.0f, 0.0f});
  ZymPtr<TotemRound> pTotem = ZymCreate<TotemRound>();
  vistest::Logged([&] { pTotem->Initialize(); });
  ASSERT_EQ(pTotem->GetCollisionClass(), 0x1000u);
  struct Case {
    uint8_t style;
    float damage;
    float barrelSlot;
  };
  for (const Case& c :
       {Case{0, 5.0f, -W[ShotScore::kBarrelHit]}, Case{1, 5.0f, W[ShotScore::kBarrelHit]}, Case{1, 0.0f, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.damage));
    pTotem->m_uStyle = c.style;
    Shot& T = m_pShots->EditTestShot();
    T.Reset();
    T.m_iWeapon = 2;
    T.m_uFacing = 1;
    T.m_fOriginX = Self()->GetPosition().x;
    T.m_fOriginY = Self()->GetPosition().y + 2.5f;
    T.m_fEndX = T.m_fOriginX + 100.0f;
    T.m_fEndY = m_fGroundY;
    SimulationData& sim = m_pShots->GetSimulationData();
    sim = SimulationData{};
    sim.m_pExplosionBodies[0] = &barrel;
    sim.m_fExplosionDamages[0] = 5.0f;
    sim.m_pExplosionBodies[1] = pTotem.Get();
    sim.m_fExplosionDamages[1] = c.damage;
    m_pShots->ResetBestShot();
    vistest::Logged([&] { m_pShots->ScoreWeapon(); });
    EXPECT_EQ(m_pShots->GetTestShot().m_ShotScore[ShotScore::kBarrelHit], c.barrelSlot);
  }
}

TEST_F(ShotManTest, TheBlastTestRunsOnTheFirstCreatureHitAndOnlyWhenTheWeaponAsksForIt) {
  // An enemy close beside the computer's creature: the dynamite candidate
  // stands at the root (another creature within 12 units).
  Put(1, Self()->GetPosition().x + 5.0f);
  const XVector3 at = Self()->GetPosition();
  vistest::Logged([&] { m_pNodes->NoSearch(at.x, at.y); });
  ASSERT_NE(m_pNodes->GetNode(0)->m_uFlags & NodeMan::kFlagPlob, 0u);
  ASSERT_TRUE(m_pShots->FindTargets(Self()));
  ASSERT_EQ(RunWeapon(5), 1u);
  const SimulationData& sim = m_pShots->GetSimulationData();
  CollidableEntity* pFirst = nullptr;
  for (uint32_t i = 0; i < SimulationData::kMaxExplosionBodies && sim.m_pExplosionBodies[i] && !pFirst; ++i) {
    const uint32_t cls = sim.m_pExplosionBodies[i]->GetCollisionClass();
    if (cls == CollisionMan::kClassPlob || cls == CollisionMan::kClassPhantomPlob) pFirst = sim.m_pExplosionBodies[i];
  }
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(m_pShots->GetBlastTestPlob(), pFirst);
  EXPECT_EQ(m_pShots->GetTestShot().m_bBlastTest, 1u);
  // The real creatures did not move; the phantom is idle again.
  EXPECT_EQ(Self()->GetPosition().x, at.x);
  EXPECT_FALSE(m_pPlobs->GetPhantom()->IsActive());

  // A grenade runs no blast test, whatever it hits.
  vistest::Logged([&] { m_pShots->StartFirstTest(2); });
  EXPECT_EQ(m_pShots->GetTestShot().m_bBlastTest, 0u);
  uint32_t updates = 0;
  vistest::Logged([&] {
    while (updates < 2000 && !m_pShots->UpdateWeaponSimulation()) ++updates;
  });
  EXPECT_EQ(m_pShots->GetBlastTestPlob(), nullptr);
  m_pShots->AbortTest();
}

}  // namespace
