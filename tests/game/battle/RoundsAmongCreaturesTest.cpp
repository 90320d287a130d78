// The rounds among the creatures on flat ground: the dynamite stick falls
// through a creature and stops dead on the ground beneath; the grenade at
// rest warns the creature in reach once a throw and makes a far enemy of
// the thrower say "missed" when it goes off; the gas strike poisons the
// creatures within its reach (none from a simulation copy).
#include <string>
#include <vector>

#include "BattleRoundTestSupport.h"
#include "battle/DynamiteRound.h"
#include "battle/GasStrikeRound.h"
#include "battle/GrenadeRound.h"
#include "golf/SimulationData.h"

namespace {

using battletest::BattleRoundFixture;
using vistest::Logged;

class RoundsAmongCreaturesTest : public BattleRoundFixture {
 protected:
  void SetUp() override {
    BattleRoundFixture::SetUp();
    m_pTaskMan->m_uGameClock = 5000;
  }
  // A creature of the team standing at x, with a speech bank.
  Plob* Creature(float x, uint32_t team) {
    Plob* p = Standing(x, 1);
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->m_uTeam = team;
    p->m_iHitPoints = 100;
    p->SetSpeechBank(3);
    return p;
  }
  // Whether a creature spoke at the current game clock.
  bool Spoke() const { return m_pPlobs->GetLastSpeechTime() == m_pTaskMan->m_uGameClock; }
  void NextSecond() { m_pTaskMan->m_uGameClock += 1000; }
};

TEST_F(RoundsAmongCreaturesTest, DynamiteFallsThroughACreatureAndStopsDeadOnTheGround) {
  Plob* pCreature = Creature(60.0f, 1);
  ASSERT_NE(pCreature, nullptr);
  ProjectileRound* p = RoundOf(DynamiteRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  WeaponData& w = *m_pMan->GetWeaponData(DynamiteRound::kWeaponId);
  w.m_round.fFuseTime = 20.0f;
  const float onGround = m_fGroundY + w.m_round.fCollisionRadius;
  // A creature that meets rounds (a standing one leaves them out itself).
  ASSERT_NE(pCreature->GetCollisionVolume(), nullptr);
  pCreature->GetCollisionVolume()->m_uMask |= CollisionMan::kClassRound;
  // The stick as dropped, and (to show what the creature would do to it)
  // one that meets creatures again.
  for (bool bThrough : {true, false}) {
    SCOPED_TRACE(bThrough);
    XVector3 above = {60.0f, StandingY() + 12.0f, 0.0f};
    Logged([&] { p->ResetRound(0, above, false, false); });
    EXPECT_EQ(p->GetCollisionMask() & DynamiteRound::kPassesThrough, 0u);
    if (!bThrough) p->EnableCollisions(DynamiteRound::kPassesThrough);
    float lowest = above.y;
    float rise = 0.0f;
    Logged([&] {
      for (uint32_t t = 16; t <= 3000; t += 16) {
        p->LogicUpdate(t);
        const float y = p->GetPosition().y;
        if (y - lowest > rise) rise = y - lowest;
        if (y < lowest) lowest = y;
      }
    });
    ASSERT_TRUE(p->IsInFlight());
    EXPECT_FLOAT_EQ(p->GetPosition().x, 60.0f);
    if (bThrough) {
      // Every contact stops it: it settles on the ground without a bounce
      // (only the contact's small push out of the land).
      EXPECT_LT(rise, 0.3f);
      EXPECT_GT(p->GetPosition().y, m_fGroundY);
      EXPECT_LT(p->GetPosition().y, onGround + 0.3f);
    } else {
      EXPECT_GT(p->GetPosition().y, pCreature->GetPosition().y + 4.0f);
    }
    p->DeactivateRound(Round::kResultBattleEnded);
  }
}

TEST_F(RoundsAmongCreaturesTest, TheGrenadeWarnsTheCreatureInReachOnceAThrow) {
  Plob* pThrower = Creature(60.0f, 0);
  ASSERT_NE(pThrower, nullptr);
  m_pPlobs->SetCurrentPlob(m_pPlobs->GetPlobIndex(pThrower));
  GrenadeRound* p = static_cast<GrenadeRound*>(RoundOf(GrenadeRound::kWeaponId));
  ASSERT_NE(p, nullptr);
  WeaponData& w = *m_pMan->GetWeaponData(GrenadeRound::kWeaponId);
  w.m_round.fFuseTime = 20.0f;
  const float reach = w.m_round.fOuterDamageRadius;
  ASSERT_GT(reach, 2.0f);
  struct Case {
    float m_fOffset;
    bool m_bWarns;
  };
  const Case cases[] = {{1.0f, true}, {reach + 5.0f, false}, {1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_fOffset);
    NextSecond();
    LaunchStill(*p, XVector3{60.0f + c.m_fOffset, pThrower->GetPosition().y, 0.0f});
    Logged([&] { p->LogicUpdate(16); });
    EXPECT_EQ(p->IsWarningSpoken(), c.m_bWarns);
    EXPECT_EQ(Spoke(), c.m_bWarns);
    // Heard once: later steps at rest say nothing more.
    NextSecond();
    Logged([&] { Run(*p, 32, 200); });
    EXPECT_FALSE(Spoke());
    Logged([&] { p->TimerExpired(300); });
    EXPECT_FALSE(p->IsWarningSpoken());
  }
}

TEST_F(RoundsAmongCreaturesTest, AGrenadeGoingOffFarFromAnEnemyMakesItSayMissed) {
  Plob* pThrower = Creature(20.0f, 0);
  ASSERT_NE(pThrower, nullptr);
  m_pPlobs->SetCurrentPlob(m_pPlobs->GetPlobIndex(pThrower));
  Plob* pOther = Creature(100.0f, 1);
  ASSERT_NE(pOther, nullptr);
  GrenadeRound* p = static_cast<GrenadeRound*>(RoundOf(GrenadeRound::kWeaponId));
  const float reach = m_pMan->GetWeaponData(GrenadeRound::kWeaponId)->m_round.fOuterDamageRadius;
  struct Case {
    const char* m_pName;
    float m_fBlastX;  // the other creature is the nearest one for each
    uint32_t m_uOtherTeam;
    bool m_bMissed;
  };
  const Case cases[] = {
      {"enemy far", 100.0f - reach - 4.0f, 1, true},
      {"enemy in reach", 100.0f - reach * 0.5f, 1, false},
      {"team mate far", 100.0f - reach - 4.0f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    ASSERT_GT(c.m_fBlastX, 60.0f);
    pOther->m_uTeam = c.m_uOtherTeam;
    NextSecond();
    LaunchStill(*p, XVector3{c.m_fBlastX, pOther->GetPosition().y, 0.0f});
    Logged([&] { p->Explode(); });
    EXPECT_EQ(Spoke(), c.m_bMissed);
    p->DeactivateRound(Round::kResultBattleEnded);
  }
}

TEST_F(RoundsAmongCreaturesTest, TheGasStrikePoisonsTheCreaturesInItsReach) {
  const float reach = m_pMan->GetWeaponData(GasStrikeRound::kWeaponId)->m_round.fOuterDamageRadius;
  ASSERT_GT(reach, 1.0f);
  Plob* pNear = Creature(60.0f, 1);
  Plob* pFar = Creature(60.0f + reach + 10.0f, 1);
  ASSERT_TRUE(pNear && pFar);
  ProjectileRound* p = RoundOf(GasStrikeRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  for (bool bSimulated : {true, false}) {
    SCOPED_TRACE(bSimulated);
    SimulationData sim;
    if (bSimulated) p->m_uRoundFlags |= Round::kSimulation;
    LaunchStill(*p, XVector3{60.0f, pNear->GetPosition().y + 1.0f, 0.0f});
    if (bSimulated) p->SetSimulationData(&sim, "test");
    Logged([&] { p->Explode(); });
    EXPECT_EQ((pNear->m_uFlags2 & Plob::kFlag2Poisoned) != 0, !bSimulated);
    EXPECT_EQ(pFar->m_uFlags2 & Plob::kFlag2Poisoned, 0u);
    p->DeactivateRound(Round::kResultBattleEnded);
  }
}

}  // namespace
