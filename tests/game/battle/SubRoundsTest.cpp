// The banana and cluster bombs' bursts: the sub-rounds come from the bomb's
// own pool, fly upwards as sub-rounds and are counted as live shots of the
// held weapon; a count of 0 gives none, a sub-round's fuse none, a
// simulation copy none, and a count beyond the pool as many as the pool
// has. Fresh sub-rounds ignore their collisions for two logic steps. A
// cluster bomblet or grenade that sank ends at its fuse without an
// explosion.
#include <cmath>
#include <string>
#include <vector>

#include "BattleRoundTestSupport.h"
#include "battle/BananaRound.h"
#include "battle/ClusterRound.h"
#include "golf/SimulationData.h"

namespace {

using battletest::BattleRoundFixture;
using vistest::Logged;

// Drives single bombs through a launch, a fuse or contact call, and a look at their pool, instead
// of playing a whole turn. Most tests loop over the table of weapon ids and pools, so both bomb
// types must pass the same checks. The usual order is to set the weapon's record, fetch a round,
// launch it, raise the held weapon's live count by hand and then call the fuse. The weapon records
// are shared by the rounds, so a changed count or impact mode also reaches later passes unless it
// is set again.
struct Bomb {
  int32_t m_iWeapon;
  uint32_t m_uPool;
};
const Bomb kBombs[] = {{4, WeaponMan::kPoolBanana}, {3, WeaponMan::kPoolCluster}};

class SubRoundsTest : public BattleRoundFixture {
 protected:
  // The bomb goes off at its fuse at t = 1000.
  void Burst(ProjectileRound& bomb) {
    m_sLog = Logged([&] { bomb.TimerExpired(1000); });
  }
  // Holds the log of the latest burst only, since each call of Burst replaces it.
  std::string m_sLog;
};

TEST_F(SubRoundsTest, TheFuseBurstsIntoSubRoundsOfTheBombsOwnPoolCountedAsLiveShots) {
  for (const Bomb& b : kBombs) {
    SCOPED_TRACE(b.m_iWeapon);
    ProjectileRound* pBomb = RoundOf(b.m_iWeapon);
    ASSERT_NE(pBomb, nullptr);
    const WeaponData& w = *m_pMan->GetWeaponData(b.m_iWeapon);
    ASSERT_EQ(w.m_numSubRounds, 5u);
    // Read before the bomb is counted. The burst must take the bomb off and add its five: from 0
    // the count goes to 1, then to 5, not 6.
    const int32_t live = m_pMan->GetWeapon()->GetRoundsInFlight();
    m_World.m_Explosions.clear();
    LaunchStill(*pBomb, XVector3{60.0f, 50.0f, 0.0f});
    m_pMan->GetWeapon()->AddRoundInFlight();
    Burst(*pBomb);
    // The bomb itself exploded and ended at its fuse.
    EXPECT_FALSE(pBomb->IsInFlight());
    EXPECT_EQ(pBomb->m_eShotResult, Round::kResultFuse);
    EXPECT_EQ(m_World.m_Explosions.size(), 1u);
    EXPECT_EQ(InFlight(b.m_uPool), 5u);
    EXPECT_EQ(m_pMan->GetWeapon()->GetRoundsInFlight(), live + 5);
    for (uint32_t i = 0; i < 8; ++i) {
      Round* p = static_cast<Round*>(m_pMan->GetPoolObject(b.m_uPool, i));
      // Five of the eight places are flying, so the other three say nothing about the burst.
      if (!p->IsInFlight()) continue;
      EXPECT_TRUE(p->m_uRoundFlags & Round::kSubRound);
      EXPECT_EQ(p->GetPosition().x, 60.0f);
      const XVector3 v = p->GetVelocity();
      const float speed = std::sqrt(v.x * v.x + v.y * v.y);
      EXPECT_GT(v.y, 0.0f);
      // The bounds are widened by 0.1 percent because the speed is recomputed from rounded
      // components.
      EXPECT_GE(speed, w.m_fSubRoundMinSpeed * 0.999f);
      EXPECT_LE(speed, w.m_fSubRoundMaxSpeed * 1.001f);
    }
    // Ends the sub-rounds still flying so that they do not outlast this bomb's pass.
    for (uint32_t i = 0; i < 8; ++i) {
      Round* p = static_cast<Round*>(m_pMan->GetPoolObject(b.m_uPool, i));
      if (p->IsInFlight()) p->DeactivateRound(Round::kResultBattleEnded);
    }
  }
}

TEST_F(SubRoundsTest, NoSubRoundsFromACountOfNoneASubRoundOrASimulation) {
  struct Case {
    const char* m_pName;
    uint32_t m_uCount;
    bool m_bSub;
    bool m_bSimulated;
  };
  // The last two cases keep a count of 5, so only the sub-round or simulation state can be what
  // stops the burst. The simulation case stays last because its flag is not taken off the bomb
  // here.
  const Case cases[] = {
      {"count 0", 0, false, false},
      {"sub-round", 5, true, false},
      {"simulation", 5, false, true},
  };
  for (const Bomb& b : kBombs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << b.m_iWeapon << " " << c.m_pName);
      WeaponData& w = *m_pMan->GetWeaponData(b.m_iWeapon);
      w.m_numSubRounds = c.m_uCount;
      ProjectileRound* pBomb = RoundOf(b.m_iWeapon);
      SimulationData sim;
      if (c.m_bSimulated) pBomb->m_uRoundFlags |= Round::kSimulation;
      LaunchStill(*pBomb, XVector3{60.0f, 50.0f, 0.0f}, c.m_bSub);
      if (c.m_bSimulated) pBomb->SetSimulationData(&sim, "test");
      m_pMan->GetWeapon()->AddRoundInFlight();
      // A real bomb's end lowers the count by one, a simulated one's leaves it alone. With 1
      // counted after the launch, 0 is expected for the real bomb and 1 for the simulated one.
      const int32_t live = m_pMan->GetWeapon()->GetRoundsInFlight() - (c.m_bSimulated ? 0 : 1);
      Burst(*pBomb);
      EXPECT_FALSE(pBomb->IsInFlight());
      EXPECT_EQ(pBomb->m_eShotResult, Round::kResultFuse);
      EXPECT_EQ(InFlight(b.m_uPool), 0u);
      EXPECT_EQ(m_pMan->GetWeapon()->GetRoundsInFlight(), live);
      w.m_numSubRounds = 5;
    }
  }
}

TEST_F(SubRoundsTest, ABurstBeyondThePoolLaunchesTheRoundsItGets) {
  for (const Bomb& b : kBombs) {
    SCOPED_TRACE(b.m_iWeapon);
    m_pMan->GetWeaponData(b.m_iWeapon)->m_numSubRounds = 12;
    // The bomb sits at place 3, in the middle of the pool, so the launch has to pass over a place
    // in use.
    ProjectileRound* pBomb = RoundOf(b.m_iWeapon, 3);
    const int32_t live = m_pMan->GetWeapon()->GetRoundsInFlight();
    LaunchStill(*pBomb, XVector3{60.0f, 50.0f, 0.0f});
    m_pMan->GetWeapon()->AddRoundInFlight();
    Burst(*pBomb);
    // The other seven places of the pool; the bomb never launches itself.
    EXPECT_EQ(InFlight(b.m_uPool), 7u);
    EXPECT_FALSE(pBomb->IsInFlight());
    EXPECT_EQ(m_pMan->GetWeapon()->GetRoundsInFlight(), live + 7);
    EXPECT_NE(m_sLog.find("7 of 12"), std::string::npos) << m_sLog;
    for (uint32_t i = 0; i < 8; ++i) {
      Round* p = static_cast<Round*>(m_pMan->GetPoolObject(b.m_uPool, i));
      if (p->IsInFlight()) p->DeactivateRound(Round::kResultBattleEnded);
    }
  }
}

TEST_F(SubRoundsTest, FreshSubRoundsPassThroughEverythingForTwoLogicSteps) {
  for (const Bomb& b : kBombs) {
    // The whole bomb is the counterpart: it ignores nothing and must explode at its very first
    // contact.
    for (bool bSub : {true, false}) {
      SCOPED_TRACE(testing::Message() << b.m_iWeapon << (bSub ? " sub-round" : " bomb"));
      // Either flight explodes at its first counted contact here.
      WeaponData& w = *m_pMan->GetWeaponData(b.m_iWeapon);
      w.m_round.impactMode = 1;
      ASSERT_EQ(w.m_subRound.impactMode, 1);
      ProjectileRound* p = RoundOf(b.m_iWeapon, 2);
      m_World.m_Explosions.clear();
      LaunchStill(*p, XVector3{60.0f, 50.0f, 0.0f}, bSub);
      const XVector3 v = {0.0f, -40.0f, 0.0f};
      const XVector3 up = {0.0f, 1.0f, 0.0f};
      const uint32_t ignored = bSub ? 2 : 0;
      uint32_t t = 0;
      for (uint32_t step = 0; step < ignored; ++step) {
        // The contact comes before the logic step, so a sub-round is hit after 0 and after 1 step
        // and flies on. The contact below the loop, after step 2 at t = 32, is the first that
        // counts.
        Logged([&] { p->CollisionEvent(nullptr, v, up, nullptr); });
        EXPECT_TRUE(p->IsInFlight()) << "step " << step;
        t += 16;
        p->LogicUpdate(t);
      }
      EXPECT_TRUE(m_World.m_Explosions.empty());
      Logged([&] { p->CollisionEvent(nullptr, v, up, nullptr); });
      EXPECT_FALSE(p->IsInFlight());
      EXPECT_EQ(p->m_eShotResult, Round::kResultImpact);
      EXPECT_EQ(m_World.m_Explosions.size(), 1u);
      w.m_round.impactMode = 0;
    }
  }
}

TEST_F(SubRoundsTest, ABomletOrGrenadeThatSankEndsAtItsFuseWithoutAnExplosion) {
  struct Case {
    int32_t m_iWeapon;
    bool m_bSub;
    bool m_bWater;
    bool m_bExplodes;
  };
  const Case cases[] = {
      {3, true, true, false},  {3, true, false, true},  {3, false, true, false},
      {2, false, true, false}, {2, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_iWeapon << (c.m_bSub ? " sub" : "") << (c.m_bWater ? " water" : ""));
    // Without sub-rounds the whole cluster bomb's fuse launches nothing that could disturb the
    // later cases.
    m_pMan->GetWeaponData(3)->m_numSubRounds = 0;
    // Gives place 4 for weapon 3 (4 % 8) and place 0 for weapon 2 (4 % 1).
    ProjectileRound* p = RoundOf(c.m_iWeapon, 4 % (c.m_iWeapon == 3 ? 8 : 1));
    ASSERT_NE(p, nullptr);
    m_World.m_Explosions.clear();
    if (c.m_bWater) m_Water.Flood(80.0f);
    LaunchStill(*p, XVector3{60.0f, 50.0f, 0.0f}, c.m_bSub);
    // Sinking straight down never skims.
    p->SetVelocity(XVector3{0.0f, -5.0f, 0.0f}, true);
    // The water flag is checked after this step, so it has to run before the fuse.
    Logged([&] { p->LogicUpdate(16); });
    EXPECT_EQ((p->m_uRoundFlags & Round::kInWater) != 0, c.m_bWater);
    Logged([&] { p->TimerExpired(5000); });
    EXPECT_FALSE(p->IsInFlight());
    EXPECT_EQ(p->m_eShotResult, Round::kResultFuse);
    EXPECT_EQ(m_World.m_Explosions.size(), c.m_bExplodes ? 1u : 0u);
    // Drained after each case, or the dry cases that follow would start in water.
    m_Water.Drain();
  }
}

}  // namespace
