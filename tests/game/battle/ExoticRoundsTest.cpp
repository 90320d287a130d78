// The homing missile (its tumble, its turn and speed limits, the end of its
// homing), the holy hand grenade (its countdown from the first rest, the
// star burst it waits for, water and simulation), the kamikaze (the bodies
// it throws, the crates it collects, the impulses it ignores, the end of
// the attacker) and the dragon ball (its fixed 45 degree push, the shooter
// left alone, no landscape explosion, the simulation record), and the
// snapshot records of the two rounds that have their own.
#include <cmath>

#include "BattleWorldTestSupport.h"
#include "battle/DragonBallRound.h"
#include "battle/HolyHandGrenadeRound.h"
#include "battle/HomingRound.h"
#include "battle/KamikazeRound.h"
#include "golf/SimulationData.h"
#include "visuals/BaseMesh.h"

namespace {

using battleworld::Block;

// The fixture shared by the tests of all four rounds. A test fetches a round with Single, starts
// it with Launch and moves it with Step, all on the one clock m_uTime, which the deadlines are
// compared with.
class ExoticRoundsTest : public battleworld::BattleWorld {
 protected:
  // The weapon manager owns the round; this hands out a borrowed pointer. An empty slot or a round
  // of another class fails the test and gives nullptr, so the cast is made only after IsA has
  // agreed. The failures are EXPECTs, so the caller has to ASSERT the result before using it.
  template <class T>
  T* Single(int32_t weapon) {
    Round* p = m_pWeapons->GetSingleRound(weapon);
    EXPECT_NE(p, nullptr) << "weapon " << weapon;
    EXPECT_TRUE(p && p->GetClass()->IsA(&T::c_class)) << "weapon " << weapon;
    return p && p->GetClass()->IsA(&T::c_class) ? static_cast<T*>(p) : nullptr;
  }
  // The velocity is set after the reset, so nothing the reset does to it can survive into the
  // test.
  void Launch(Round* p, const XVector3& at, const XVector3& velocity) {
    XVector3 start = at;
    vistest::Logged([&] { p->ResetRound(m_uTime, start, false, false); });
    p->SetVelocity(velocity, true);
  }
  // The clock moves before the update, so after a Step m_uTime is the very time the round has just
  // seen. The tests of exact deadlines rely on this.
  void Step(Round* p) {
    m_uTime += 16;
    // The meshes' clock is the task manager's game clock.
    if (m_pTaskMan) m_pTaskMan->m_uGameClock = m_uTime;
    vistest::Logged([&] { p->LogicUpdate(m_uTime); });
  }
  // Makes the creature the current one as well as placing it: the kamikaze test expects the launch
  // to change this creature's state.
  Plob* Shooter(float x, uint32_t facing) {
    Plob* p = Standing(x, Plob::Idle);
    if (!p) return nullptr;
    p->m_eFacing = facing;
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
    return p;
  }
  // Brings an angle into -pi to pi, so a turn across the seam counts as the small one it is: from
  // 3.1 to -3.1 the raw difference is -6.2, which wraps to about 0.083.
  static float Wrapped(float a) {
    while (a > 3.14159265f) a -= 6.2831855f;
    while (a < -3.14159265f) a += 6.2831855f;
    return a;
  }

  // Milliseconds. It starts well above 0 because the rounds' time fields use 0 for "not set".
  uint32_t m_uTime = 50000;
};

// ---- Homing missile ---------------------------------------------------------------

TEST_F(ExoticRoundsTest, TheHomingMissileTumblesOneSecondThenTurnsBoundedAndNeverPasses200) {
  HomingRound* p = Single<HomingRound>(1);
  ASSERT_NE(p, nullptr);
  // The target lies straight ahead: the missile still tumbles first.
  m_pWeapons->SetTargetPosition(XVector3{115.0f, 45.0f, 0.0f});
  const uint32_t launch = m_uTime;
  Launch(p, InTheAir(), XVector3{30.0f, 0.0f, 0.0f});
  // The launch takes the target over into the round and uses up the manager's copy.
  EXPECT_FALSE(m_pWeapons->IsTargetPositionValid());
  EXPECT_EQ(p->m_vTarget.x, 115.0f);
  // Moving the cursor afterwards leaves the missile's target.
  m_pWeapons->SetTargetPosition(XVector3{0.0f, 0.0f, 0.0f});
  float heading = 0.0f;
  bool bFirst = true;
  // Stops one step short of the delay, so the Step after the loop is the first to reach it. With a
  // delay of 1000 ms the loop ends at 992 and the next step lands at 1008.
  while (m_uTime + 16 < launch + HomingRound::kHomingDelay) {
    Step(p);
    ASSERT_TRUE(p->IsInFlight());
    EXPECT_FALSE(p->m_bHoming);
    EXPECT_EQ(p->m_fGravityFactor, 1.0f);
    // The heading at launch is not sampled, so the first step has nothing to be compared with.
    if (!bFirst) {
      EXPECT_NEAR(std::fabs(Wrapped(p->m_fHeading - heading)), HomingRound::kTumbleRate, 1e-4f);
    }
    heading = p->m_fHeading;
    bFirst = false;
  }
  Step(p);
  EXPECT_TRUE(p->m_bHoming);
  // The start time is a pending deadline: it goes back to 0 once the homing has begun.
  EXPECT_EQ(p->m_uHomingStartTime, 0u);
  EXPECT_EQ(p->m_fGravityFactor, 0.0f);
  EXPECT_NE(p->m_uRoundFlags & Round::kEffectRunning, 0u);
  for (uint32_t i = 0; i < 120 && p->IsInFlight(); ++i) {
    heading = p->m_fHeading;
    Step(p);
    // The step that ends the flight is not measured, as the limits below are meant for a flying
    // missile.
    if (!p->IsInFlight()) break;
    EXPECT_LE(std::fabs(Wrapped(p->m_fHeading - heading)), HomingRound::kHomingMaxTurnRate + 1e-5f) << "step " << i;
    const XVector3& v = p->GetVelocity();
    // Compares squares, 200 * 200 = 40000, with a little room for rounding.
    EXPECT_LE(v.x * v.x + v.y * v.y, 40000.0f * 1.0001f) << "step " << i;
  }
}

TEST_F(ExoticRoundsTest, AHomingMissileTurnsTowardsATargetBehindItAndStopsHomingAtTenSeconds) {
  HomingRound* p = Single<HomingRound>(1);
  ASSERT_NE(p, nullptr);
  m_pWeapons->SetTargetPosition(XVector3{20.0f, 45.0f, 0.0f});
  const uint32_t launch = m_uTime;
  Launch(p, XVector3{100.0f, 45.0f, 0.0f}, XVector3{10.0f, 0.0f, 0.0f});
  while (!p->m_bHoming && p->IsInFlight()) Step(p);
  ASSERT_TRUE(p->IsInFlight());
  // Put 20 to the right of the target, still, pointing away from it (+x):
  // facing it takes about 21 bounded turns.
  p->SetPosition(100.0f, 45.0f, true);
  p->SetVelocity(0.0f, 0.0f, true);
  // A heading of pi points to +x here and 0 points to -x, where the target lies, so the loop below
  // can measure the remaining turn as the wrapped heading itself.
  p->m_fHeading = 3.14159265f;
  uint32_t steps = 0;
  while (std::fabs(Wrapped(p->m_fHeading)) > 0.2f && steps < 60 && p->IsInFlight()) {
    Step(p);

    ++steps;
  }
  // The lower limit shows that the turn rate is bounded, the upper one that the missile keeps
  // turning at nearly the full rate.
  EXPECT_GE(steps, 19u);
  EXPECT_LE(steps, 22u);
  // Its own fuse ends the homing once, without an explosion.
  EXPECT_EQ(p->m_uFuseTime, launch + HomingRound::kHomingTime);
  const size_t explosions = m_World.m_Explosions.size();
  // Called directly rather than by stepping up to the fuse time, so the missile cannot hit
  // something on the way and end for another reason.
  p->TimerExpired(m_uTime);
  EXPECT_TRUE(p->IsInFlight());
  EXPECT_EQ(m_World.m_Explosions.size(), explosions);
  EXPECT_FALSE(p->m_bHoming);
  // Homing has its own "over" mark besides m_bHoming. Without it the steps below could start the
  // homing again, as the delay has long passed.
  EXPECT_TRUE(p->m_bHomingOver);
  EXPECT_EQ(p->m_uFuseTime, 0u);
  EXPECT_EQ(p->m_fGravityFactor, 1.0f);
  EXPECT_EQ(p->m_uRoundFlags & Round::kEffectRunning, 0u);
  for (uint32_t i = 0; i < 5 && p->IsInFlight(); ++i) {
    Step(p);
    EXPECT_FALSE(p->m_bHoming);
  }
}

TEST_F(ExoticRoundsTest, TheHomingRecordIsByteExactAndABadOneIsRefused) {
  HomingRound* p = Single<HomingRound>(1);
  ASSERT_NE(p, nullptr);
  m_pWeapons->SetTargetPosition(XVector3{80.0f, 45.0f, 0.0f});
  Launch(p, InTheAir(), XVector3{10.0f, 0.0f, 0.0f});
  Step(p);
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
  // The homing part takes 24 bytes: start time at 0, heading at 4, target at 8 to 19 and four
  // single bytes at 20 to 23. The remaining 209 belong to the base classes.
  ASSERT_EQ(bytes.size(), 233u);
  EXPECT_EQ(p->GetDataSize(), 233u);
  EXPECT_EQ(battleworld::U32At(bytes, 0), p->m_uHomingStartTime);
  EXPECT_EQ(battleworld::FloatAt(bytes, 4), p->m_fHeading);
  EXPECT_EQ(battleworld::FloatAt(bytes, 8), 80.0f);
  EXPECT_EQ(battleworld::FloatAt(bytes, 12), 45.0f);
  EXPECT_EQ(bytes[20], 0);
  EXPECT_EQ(bytes[21], 0);
  EXPECT_EQ(bytes[22], 0);
  EXPECT_EQ(bytes[23], 0);
  // The projectile's words follow: its bounce count first.
  EXPECT_EQ(battleworld::U32At(bytes, 24), p->m_uBounceCount);
  // The sound is signed and is compared by its bits, so a -1 would read as 0xFFFFFFFF.
  EXPECT_EQ(battleworld::U32At(bytes, 36), (uint32_t)p->m_iForcedBounceSound);
  ASSERT_TRUE(battleworld::Restore(*p, bytes));
  EXPECT_EQ(battleworld::Snapshot(*p), bytes);
  // One spoiled field. m_bByte selects a write of one byte; a whole word written at 20 would spoil
  // the neighbouring flags too, and the case would no longer test one field.
  struct Bad {
    size_t m_at;
    uint32_t m_value;
    bool m_bByte;
  };
  const Bad bad[] = {
      {20, 2, true},          {21, 7, true}, {22, 255, true},  // flag bytes
      {4, 0x41000000, false},                                  // a heading of 8
      {4, 0x7FC00000, false},                                  // not a number
      {8, 0x7F800000, false},                                  // an infinite target
      {28, 2, false},                                          // the projectile's speech flag
  };
  for (const Bad& b : bad) {
    // Each case starts from the good record, so a refusal can be put down to the one field
    // changed.
    std::vector<uint8_t> broken = bytes;
    if (b.m_bByte)
      broken[b.m_at] = (uint8_t)b.m_value;
    else
      battleworld::PutU32At(broken, b.m_at, b.m_value);
    // Starts as true, so the check passes only if Restore really reports a refusal.
    bool bRestored = true;
    vistest::Logged([&] { bRestored = battleworld::Restore(*p, broken); });
    EXPECT_FALSE(bRestored) << "offset " << b.m_at;
  }
  // The refused records must leave no trace: the round still writes the same bytes as before the
  // first of them.
  EXPECT_EQ(battleworld::Snapshot(*p), bytes);
}

// ---- Holy hand grenade -----------------------------------------------------------

class HolyHandGrenadeTest : public ExoticRoundsTest {
 protected:
  // Changes the weapon's data before any launch, so each throw in these tests starts without a
  // fuse time.
  void SetUp() override {
    ExoticRoundsTest::SetUp();
    m_pGrenade = Single<HolyHandGrenadeRound>(20);
    ASSERT_NE(m_pGrenade, nullptr);
    // The countdown alone ends these throws.
    m_pWeapons->GetWeaponData(20)->m_round.fFuseTime = 0.0f;
  }
  // Thrown onto the ground; the time of the step in which it first rested.
  uint32_t ThrowAndRest() {
    Launch(m_pGrenade, XVector3{20.0f, GroundTop() + 6.0f, 0.0f}, XVector3{0.0f, 0.0f, 0.0f});
    // The explosion time stays 0 until the first rest, which makes it the signal to stop. The
    // limit of 1000 steps, 16 seconds, keeps a grenade that does not settle from hanging the test.
    for (uint32_t i = 0; i < 1000 && m_pGrenade->m_uExplosionTime == 0; ++i) Step(m_pGrenade);
    EXPECT_TRUE(m_pGrenade->IsAtRest());
    return m_uTime;
  }
  HolyHandGrenadeRound* m_pGrenade = nullptr;
};

TEST_F(HolyHandGrenadeTest, ExplodesExactly2000msAfterItsFirstRestEvenWhenPushedMeanwhile) {
  const uint32_t rest = ThrowAndRest();
  EXPECT_EQ(m_pGrenade->m_uExplosionTime, rest + HolyHandGrenadeRound::kCountdown);
  Step(m_pGrenade);
  // Pushes the grenade off its rest. If a second rest started the countdown anew, the explosion
  // would come later than the time checked below.
  m_pGrenade->SetVelocity(5.0f, 20.0f, true);
  // 2000 ms is exactly 125 steps of 16, so the loop ends at 1984 and the next step lands on the
  // deadline itself.
  while (m_uTime + 16 < rest + HolyHandGrenadeRound::kCountdown) {
    Step(m_pGrenade);
    ASSERT_TRUE(m_World.m_Explosions.empty()) << "at " << m_uTime - rest;
  }
  Step(m_pGrenade);
  EXPECT_EQ(m_uTime, rest + HolyHandGrenadeRound::kCountdown);
  ASSERT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_EQ(m_World.m_Explosions[0].m_fMaxDamage, m_pGrenade->GetWeaponData()->m_round.fMaxDamage);
  EXPECT_EQ(std::string(m_pGrenade->m_ExplosionMesh->GetName()), "ExplosionHHG");
  // No star burst instance here: the round ends in the same step.
  EXPECT_FALSE(m_pGrenade->IsInFlight());
  EXPECT_EQ(m_pGrenade->m_eShotResult, Round::kResultBattleEnded);
}

TEST_F(HolyHandGrenadeTest, AGrenadeUnderWaterNeverExplodesAndEndsAtItsCountdown) {
  // The water stands 20 above the ground and the throw starts at 6, so the grenade is under water
  // from the start.
  m_Water.Flood(GroundTop() + 20.0f);
  const uint32_t rest = ThrowAndRest();
  while (m_pGrenade->IsInFlight() && m_uTime < rest + 3000) Step(m_pGrenade);
  EXPECT_FALSE(m_pGrenade->IsInFlight());
  EXPECT_EQ(m_uTime, rest + HolyHandGrenadeRound::kCountdown);
  EXPECT_EQ(m_pGrenade->m_eShotResult, Round::kResultBattleEnded);
  EXPECT_TRUE(m_World.m_Explosions.empty());
  EXPECT_EQ(m_pGrenade->GetStarMesh()->m_pMesh, nullptr);
}

TEST_F(HolyHandGrenadeTest, TheRoundWaitsForTheStarBurstsClip) {
  // A clip of half a second gives the round something to wait for; without the mesh it ends in the
  // step of its explosion.
  LoadMesh("BigExpStar", {{"bigexpstarclip", 0.5f}});
  const uint32_t rest = ThrowAndRest();
  while (m_World.m_Explosions.empty() && m_uTime < rest + 3000) Step(m_pGrenade);
  ASSERT_EQ(m_World.m_Explosions.size(), 1u);
  ASSERT_NE(m_pGrenade->GetStarMesh()->m_pMesh, nullptr);
  EXPECT_TRUE(m_pGrenade->IsInFlight());
  // While it waits, the round counts as in flight and at rest together.
  EXPECT_TRUE(m_pGrenade->IsAtRest());
  const uint32_t exploded = m_uTime;
  while (m_pGrenade->IsInFlight() && m_uTime < exploded + 2000) {
    Step(m_pGrenade);
    // Step updates the round but not its star mesh, so the test has to advance the clip itself,
    // after Step has set the game clock.
    vistest::Logged([&] { m_pGrenade->GetStarMesh()->LogicUpdate(m_uTime); });
  }
  EXPECT_FALSE(m_pGrenade->IsInFlight());
  // 480 ms is 30 steps, just under the 500 ms of the clip, which leaves room for the step in which
  // it began.
  EXPECT_GE(m_uTime - exploded, 480u);
  EXPECT_EQ(m_pGrenade->GetStarMesh()->m_pMesh, nullptr);
}

TEST_F(HolyHandGrenadeTest, ASimulatedGrenadeWeighsItsExplosionAndEndsInTheSameStep) {
  Plob* pVictim = Standing(24.0f, Plob::Idle);
  ASSERT_NE(pVictim, nullptr);
  SimulationData sim;
  Launch(m_pGrenade, XVector3{20.0f, GroundTop() + 6.0f, 0.0f}, XVector3{0.0f, 0.0f, 0.0f});
  // Set after the launch, so that the reset cannot undo it. From here the explosion goes into the
  // simulation data instead of the explosion service.
  m_pGrenade->m_uRoundFlags |= Round::kSimulation;
  m_pGrenade->SetSimulationData(&sim, "test");
  uint32_t steps = 0;
  while (m_pGrenade->IsInFlight() && steps++ < 2000) Step(m_pGrenade);
  EXPECT_FALSE(m_pGrenade->IsInFlight());
  EXPECT_EQ(m_pGrenade->m_eShotResult, Round::kResultBattleEnded);
  EXPECT_TRUE(m_World.m_Explosions.empty());
  EXPECT_EQ(sim.m_pExplosionBodies[0], pVictim);
  EXPECT_EQ(m_pGrenade->GetStarMesh()->m_pMesh, nullptr);
}

TEST_F(HolyHandGrenadeTest, TheRecordIsByteExactAndABadOneIsRefused) {
  ThrowAndRest();
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*m_pGrenade);
  // Eight bytes of its own, the explosion time and a word that must be 0 or 1, and then the same
  // 209 base bytes as the homing missile's record.
  ASSERT_EQ(bytes.size(), 217u);
  EXPECT_EQ(m_pGrenade->GetDataSize(), 217u);
  EXPECT_EQ(battleworld::U32At(bytes, 0), m_pGrenade->m_uExplosionTime);
  EXPECT_EQ(battleworld::U32At(bytes, 4), 0u);
  ASSERT_TRUE(battleworld::Restore(*m_pGrenade, bytes));
  EXPECT_EQ(battleworld::Snapshot(*m_pGrenade), bytes);
  // 256 has a low byte of 0, so it would slip through a check that looked at one byte of the word.
  for (uint32_t value : {2u, 256u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> broken = bytes;
    battleworld::PutU32At(broken, 4, value);
    bool bRestored = true;
    vistest::Logged([&] { bRestored = battleworld::Restore(*m_pGrenade, broken); });
    EXPECT_FALSE(bRestored) << value;
  }
  EXPECT_EQ(battleworld::Snapshot(*m_pGrenade), bytes);
}

// ---- Kamikaze ------------------------------------------------------------------------

TEST_F(ExoticRoundsTest, TheKamikazeThrowsWhatItPassesCollectsNothingElseAndIgnoresPushes) {
  Plob* pAttacker = Shooter(10.0f, 1);
  ASSERT_NE(pAttacker, nullptr);
  KamikazeRound* p = Single<KamikazeRound>(17);
  ASSERT_NE(p, nullptr);
  const float y = StandingY() + 4.0f;
  ZymPtr<Block> pBarrel = ZymCreate<Block>();
  pBarrel->Place(0x10, XVector3{20.0f, y + 1.0f, 0.0f});
  Plob* pVictim = Standing(30.0f, Plob::Idle);
  ASSERT_NE(pVictim, nullptr);
  // Standing puts the creature on the ground; it is lifted into the path of the flight, which runs
  // 4 above standing height.
  pVictim->SetPosition(30.0f, y + 1.0f, true);
  Plob* pBusy = Standing(40.0f, Plob::Walking);
  ASSERT_NE(pBusy, nullptr);
  pBusy->SetPosition(40.0f, y + 1.0f, true);
  Launch(p, XVector3{12.0f, y, 0.0f}, XVector3{30.0f, 0.0f, 0.0f});
  EXPECT_EQ(pAttacker->m_eState, (uint32_t)Plob::DoingKamikaze);
  // Explosions and other pushes do not deflect it.
  p->ApplyImpulse(XVector3{0.0f, 500.0f, 0.0f});
  EXPECT_EQ(p->GetVelocity().y, 0.0f);
  const WeaponData::DamageData_t& block = p->GetWeaponData()->m_round;
  // The expected push has a fixed angle and the weapon's full strength, whatever the distance. Its
  // x is positive because the attacker faces 1, the +x side.
  const XVector3 push = {KamikazeRound::kPushCos * block.fMaxPush, KamikazeRound::kPushSin * block.fMaxPush, 0.0f};
  // 80 steps are 1.28 seconds. At 30 a second that is about 38, from 12 to 50, past the last body
  // at 40.
  for (uint32_t i = 0; i < 80 && p->IsInFlight(); ++i) Step(p);
  ASSERT_FALSE(pBarrel->m_Impulses.empty());
  EXPECT_FLOAT_EQ(pBarrel->m_Impulses[0].x, push.x);
  EXPECT_FLOAT_EQ(pBarrel->m_Impulses[0].y, push.y);
  // The barrel may be struck in more than one step, so the damage is checked per impulse, with the
  // fraction cut off at each hit.
  EXPECT_EQ(pBarrel->m_iPendingDamage, (int32_t)block.fMaxDamage * (int32_t)pBarrel->m_Impulses.size());
  // The idle creature is thrown up and to the attacker's facing side (its
  // damage is the creature's own to book).
  EXPECT_FLOAT_EQ(pVictim->GetVelocity().x, push.x);
  EXPECT_FLOAT_EQ(pVictim->GetVelocity().y, push.y);
  // A creature that is not idle is left alone, and so is the attacker.
  EXPECT_EQ(pBusy->GetVelocity().x, 0.0f);
  EXPECT_EQ(pBusy->GetVelocity().y, 0.0f);
  EXPECT_EQ(pAttacker->GetVelocity().x, 0.0f);
  pBarrel->CleanUp();
}

TEST_F(ExoticRoundsTest, TheKamikazesEndLeavesTheAttackerInactiveAndCountsItsHealthInASimulation) {
  Plob* pAttacker = Shooter(10.0f, 0);
  ASSERT_NE(pAttacker, nullptr);
  pAttacker->m_iHitPoints = 73;
  KamikazeRound* p = Single<KamikazeRound>(17);
  ASSERT_NE(p, nullptr);
  SimulationData sim;
  Launch(p, XVector3{12.0f, StandingY() + 4.0f, 0.0f}, XVector3{-30.0f, 0.0f, 0.0f});
  p->m_uRoundFlags |= Round::kSimulation;
  p->SetSimulationData(&sim, "test");
  vistest::Logged([&] { p->Explode(); });
  EXPECT_FALSE(pAttacker->IsActive());
  EXPECT_EQ(pAttacker->m_iHitPoints, 0);
  EXPECT_EQ(sim.m_pExplosionBodies[0], pAttacker);
  // At least the 73 hit points it had before the end; damage counted on top of them is allowed.
  EXPECT_GE(sim.m_fExplosionDamages[0], 73.0f);
}

// ---- Dragon ball ------------------------------------------------------------------------

TEST_F(ExoticRoundsTest, TheDragonBallPushesAt45DegreesAwayFromWhereItPointsAndSparesTheShooter) {
  // The shooter stands 2 from the ball and both blocks stand 4 from it, so distance cannot be what
  // spares it.
  Plob* pShooter = Shooter(18.0f, 1);
  ASSERT_NE(pShooter, nullptr);
  DragonBallRound* p = Single<DragonBallRound>(10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_uRoundFlags & Round::kShowFuse, 0u);
  const WeaponData::DamageData_t& block = p->GetWeaponData()->m_round;
  struct Case {
    float m_fAngle;
    float m_fSign;
  };
  // The side changes at a quarter turn, about 1.571: 1.5 still pushes to -x and 2.0 already to +x.
  // The sign of the angle makes no difference.
  const Case cases[] = {{0.0f, -1.0f}, {1.5f, -1.0f}, {-1.5f, -1.0f}, {2.0f, 1.0f}, {3.14159265f, 1.0f}, {-2.5f, 1.0f}};
  for (const Case& c : cases) {
    ZymPtr<Block> pLeft = ZymCreate<Block>();
    pLeft->Place(0x10, XVector3{16.0f, StandingY() + 1.0f, 0.0f});
    ZymPtr<Block> pRight = ZymCreate<Block>();
    pRight->Place(0x8, XVector3{24.0f, StandingY() + 1.0f, 0.0f});
    // Read anew in each case, because the same shooter stands through all of them.
    const int32_t shooterDamage = pShooter->m_iPendingDamage;
    Launch(p, XVector3{20.0f, StandingY(), 0.0f}, XVector3{0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(p->GetPosition().y, StandingY() + DragonBallRound::kStartRaise);
    p->SetOrientation(0.0f, 0.0f, c.m_fAngle, true);
    vistest::Logged([&] { p->Explode(); });
    // Both blocks are thrown to the same side, though the ball lies between them: the direction
    // comes from the ball's angle, not from where a body stands. Equal x and y parts make the 45
    // degrees.
    for (Block* pBlock : {pLeft.Get(), pRight.Get()}) {
      ASSERT_EQ(pBlock->m_Impulses.size(), 1u) << "angle " << c.m_fAngle;
      EXPECT_FLOAT_EQ(pBlock->m_Impulses[0].x, DragonBallRound::kPushFactor * block.fMaxPush * c.m_fSign);
      EXPECT_FLOAT_EQ(pBlock->m_Impulses[0].y, DragonBallRound::kPushFactor * block.fMaxPush);
      EXPECT_EQ(pBlock->m_iPendingDamage, (int32_t)block.fMaxDamage);
    }
    EXPECT_EQ(pShooter->m_iPendingDamage, shooterDamage) << "angle " << c.m_fAngle;
    // The land is left alone: no explosion reaches the explosion service.
    EXPECT_TRUE(m_World.m_Explosions.empty());
    // Explode is called by hand here, so the round is ended by hand too before the next case
    // launches it again.
    vistest::Logged([&] { p->DeactivateRound(Round::kResultImpact); });
    pLeft->CleanUp();
    pRight->CleanUp();
  }
}

TEST_F(ExoticRoundsTest, ASimulatedDragonBallRecordsTheFirstFiveBodiesAndTouchesNone) {
  Plob* pShooter = Shooter(10.0f, 1);
  ASSERT_NE(pShooter, nullptr);
  DragonBallRound* p = Single<DragonBallRound>(10);
  ASSERT_NE(p, nullptr);
  std::vector<ZymPtr<Block>> blocks;
  for (uint32_t i = 0; i < 7; ++i) {
    blocks.push_back(ZymCreate<Block>());
    // Seven blocks from x = 16 to 31, more than the record has room for, so the test also covers a
    // full record.
    blocks.back()->Place(0x10, XVector3{16.0f + 2.5f * (float)i, StandingY() + 3.0f, 0.0f});
  }
  SimulationData sim;
  Launch(p, XVector3{22.0f, StandingY() + 2.0f, 0.0f}, XVector3{0.0f, 0.0f, 0.0f});
  p->m_uRoundFlags |= Round::kSimulation;
  p->SetSimulationData(&sim, "test");
  vistest::Logged([&] { p->Explode(); });
  for (uint32_t i = 0; i < SimulationData::kMaxExplosionBodies; ++i) {
    ASSERT_NE(sim.m_pExplosionBodies[i], nullptr) << i;
    EXPECT_NE(sim.m_pExplosionBodies[i], pShooter);
    // Each recorded body counts the full damage, with no loss over distance.
    EXPECT_EQ(sim.m_fExplosionDamages[i], p->GetWeaponData()->m_round.fMaxDamage);
  }
  for (const ZymPtr<Block>& b : blocks) {
    EXPECT_TRUE(b->m_Impulses.empty());
    EXPECT_EQ(b->m_iPendingDamage, 0);
    b->CleanUp();
  }
}

}  // namespace
