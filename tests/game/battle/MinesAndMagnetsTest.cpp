// The mine (arming, creature triggers, the instant flag, duds, the slide
// limit, water, the pool's takeover, phantoms in and out of a simulation),
// the electromagnet (its four turns, the lightning's renewal, the damaged
// mesh, never holding up the turn), the bunker buster (straight burrowing,
// the bounded turn towards a magnet, the 16 s time-out, the super blast
// row), the concrete donkey (25 landings, its reach of 22) and the
// boomerang, and the byte-exact records of all five.
#include <cmath>
#include <string>

#include "BattleWorldTestSupport.h"
#include "battle/BattleObjectsService.h"
#include "battle/BoomerangRound.h"
#include "battle/BunkerBusterRound.h"
#include "battle/ConcreteDonkeyRound.h"
#include "battle/ElectromagnetRound.h"
#include "battle/MineRound.h"
#include "battle/api/IBattleObjects.h"
#include "golf/SimulationData.h"
#include "sound/BaseSound.h"
#include "visuals/BaseMesh.h"

namespace {

using battleworld::Block;

// The fixture drives single rounds by hand. A test fetches a round from the pools of m_pWeapons,
// puts it in play with Reset or one of the Place calls, then advances it with Step and reads its
// state, the recorded explosions in m_World and the activities. Only the round passed to Step is
// updated, so a change seen on another body comes from that round. Rounds stepped in turn share
// the one clock m_uTime, and each step moves it on.
class MinesAndMagnetsTest : public battleworld::BattleWorld {
 protected:
  // Checks the runtime class before the static_cast. The EXPECT marks the test as failed but does
  // not stop it, since a fatal assertion cannot be used in a function that returns a value;
  // callers therefore test the result for null themselves.
  template <class T>
  T* As(Round* p) {
    EXPECT_TRUE(p && p->GetClass()->IsA(&T::c_class));
    return p && p->GetClass()->IsA(&T::c_class) ? static_cast<T*>(p) : nullptr;
  }
  MineRound* Mine(uint32_t i) { return As<MineRound>(m_pWeapons->GetMineRound(i)); }
  ElectromagnetRound* Magnet(uint32_t i) {
    return As<ElectromagnetRound>(static_cast<Round*>(m_pWeapons->GetPoolObject(WeaponMan::kPoolElectromagnets, i)));
  }
  // One logic step of 16 ms. The clock moves before the update, so after the call m_uTime is the
  // very time the round was updated with, and expectations such as m_uTime + fuse are exact.
  void Step(Round* p) {
    m_uTime += 16;
    // The task manager's clock has to agree with the time passed to LogicUpdate, for code that
    // reads the clock there instead of taking the argument.
    if (m_pTaskMan) m_pTaskMan->m_uGameClock = m_uTime;
    vistest::Logged([&] { p->LogicUpdate(m_uTime); });
  }
  // Puts the round in play at the current test time without advancing the clock. ResetRound gets a
  // local copy, so callers can pass temporaries and constants.
  void Reset(Round* p, const XVector3& at) {
    XVector3 start = at;
    vistest::Logged([&] { p->ResetRound(m_uTime, start, false, false); });
  }
  // A dropped mine lying still at x on the ground, armed.
  MineRound* ArmedMine(float x) {
    MineRound* p = Mine(0);
    if (!p) return nullptr;
    Reset(p, XVector3{x, GroundTop() + 2.5f, 0.0f});
    // 400 steps are 6.4 s, about twice the arming time; the bound turns a mine that never arms
    // into a failed expectation and not an endless loop.
    for (uint32_t i = 0; i < 400 && p->m_iState != MineRound::kArmed; ++i) Step(p);
    EXPECT_EQ(p->m_iState, MineRound::kArmed);
    return p;
  }
  static bool Played(BaseSound* p) { return p && p->m_bPlaying; }

  uint32_t m_uTime = 50000;
};

// ---- Mines --------------------------------------------------------------------

TEST_F(MinesAndMagnetsTest, ADroppedMineArmsAfterThreeSecondsAndACreatureSetsOffItsThreeSecondFuse) {
  // The whole life of a dropped mine: settling, armed, fuse burning, exploded, idle. The reset
  // time is kept because the arming delay is measured from it.
  MineRound* p = Mine(0);
  ASSERT_NE(p, nullptr);
  const uint32_t reset = m_uTime;
  Reset(p, XVector3{20.0f, GroundTop() + 2.5f, 0.0f});
  EXPECT_EQ(p->m_iState, MineRound::kSettling);
  EXPECT_EQ(p->m_uLifetimeEnd, 0u);
  EXPECT_EQ(p->GetCollisionMask() & MineRound::kIgnoredClasses, 0u);
  for (uint32_t i = 0; i < 400 && p->m_iState == MineRound::kSettling; ++i) Step(p);
  // The first step at or after the arming delay.
  EXPECT_GE(m_uTime, reset + MineRound::kArmingDelay);
  // Together with the line above this allows exactly one step. With a delay of 3000 ms, step 187
  // is at 2992 ms and step 188 at 3008 ms, which is the first that may arm the mine.
  EXPECT_LT(m_uTime, reset + MineRound::kArmingDelay + 16);
  // An id of -1 means that the mine holds no activity: once armed and waiting it does not keep the
  // turn busy.
  EXPECT_EQ(p->GetActivityId(), -1);
  // Nobody near: it waits.
  for (uint32_t i = 0; i < 20; ++i) Step(p);
  EXPECT_EQ(p->m_iState, MineRound::kArmed);
  ASSERT_NE(Standing(26.0f, Plob::Idle), nullptr);
  // The creature stands 6 units away and arrives after arming, so a single armed step must be
  // enough to notice it.
  Step(p);
  EXPECT_EQ(p->m_iState, MineRound::kFuseBurning);
  // The fuse is stored as an absolute time, counted from the step that noticed the creature and
  // not from the reset or the arming.
  EXPECT_EQ(p->m_uFuseTime, m_uTime + MineRound::kDroppedFuse);
  EXPECT_NE(p->GetActivityId(), -1);
  // A burning mine becomes the current active round and holds an activity; both must be given up
  // when it ends, otherwise the last check of this test finds a stale round.
  EXPECT_EQ(m_pWeapons->GetCurrentActiveRound(), p);
  for (uint32_t i = 0; i < 400 && p->IsInFlight() && m_World.m_Explosions.empty(); ++i) Step(p);
  ASSERT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_iState, MineRound::kIdle);
  EXPECT_TRUE(Played(p->GetDetonationSound()));
  EXPECT_EQ(m_pWeapons->GetCurrentActiveRound(), nullptr);
}

TEST_F(MinesAndMagnetsTest, ACreatureOnAMineWhenItArmsSetsItOffAndTheInstantFlagRemovesItSilently) {
  // Both cases start with a creature already on the spot. Without the instant flag the fuse burns
  // and the mine explodes; with it the mine leaves play with no blast.
  struct Case {
    bool m_bInstant;
    bool m_bExplodes;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.m_bInstant ? "instant" : "fused");
    m_World.m_Explosions.clear();
    Plob* pOn = Standing(40.0f, Plob::Idle);
    ASSERT_NE(pOn, nullptr);
    // The game's own copy of the scheme.
    CommonGameData::GetScheme()->SetMineFuseTime(1);
    // A random fuse would make the exact comparison with 1000 ms below impossible.
    CommonGameData::GetScheme()->SetMineRandomFuseTime(false);
    XVector3 at = {40.0f, GroundTop() + 1.0f, 0.0f};
    vistest::Logged([&] { m_pWeapons->PlaceMine(at, 2, c.m_bInstant); });
    // Entry 0 serves both cases, because the mine of the first has left play before the second is
    // placed.
    MineRound* p = Mine(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_bPlaced, 1);
    EXPECT_EQ(p->m_bDud, 0);
    EXPECT_EQ(p->m_bInstant, c.m_bInstant ? 1 : 0);
    // Placed mines never hold up the turn while they settle.
    EXPECT_EQ(p->GetActivityId(), -1);
    // The comparison relies on the order of the states: settling and armed come before
    // kFuseBurning. The instant case never reaches the fuse and leaves the loop through
    // IsInFlight.
    for (uint32_t i = 0; i < 400 && p->IsInFlight() && p->m_iState < MineRound::kFuseBurning; ++i) Step(p);
    if (c.m_bInstant) {
      EXPECT_FALSE(p->IsInFlight());
      EXPECT_EQ(p->m_iState, MineRound::kIdle);
      EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
    } else {
      // The scheme's fuse of 1 s.
      EXPECT_EQ(p->m_iState, MineRound::kFuseBurning);
      EXPECT_EQ(p->m_uFuseTime, m_uTime + 1000u);
      // A fuse of 1000 ms needs 63 steps; 200 leave ample room.
      for (uint32_t i = 0; i < 200 && p->IsInFlight(); ++i) Step(p);
    }
    EXPECT_EQ(m_World.m_Explosions.size(), c.m_bExplodes ? 1u : 0u);
    EXPECT_FALSE(Played(p->GetDudSound()));
    // The fixture lives through both cases, so the first creature is switched off and moved far
    // away before a second one is put on the same spot.
    pOn->SetActive(false);
    pOn->SetPosition(-500.0f, -500.0f, true);
  }
}

TEST_F(MinesAndMagnetsTest, TheInstantFlagHasNoEffectAfterTheFirstArmedStep) {
  // Nobody is near while this mine arms. That separates it from the test above, where the creature
  // was there first.
  XVector3 at = {60.0f, GroundTop() + 1.0f, 0.0f};
  vistest::Logged([&] { m_pWeapons->PlaceMine(at, 2, true); });
  MineRound* p = Mine(0);
  ASSERT_NE(p, nullptr);
  for (uint32_t i = 0; i < 400 && p->m_iState != MineRound::kArmed; ++i) Step(p);
  ASSERT_EQ(p->m_iState, MineRound::kArmed);
  // The loop ended on the step that armed the mine. This next one is its first check as an armed
  // mine, and finding nobody it drops the instant flag.
  Step(p);
  EXPECT_EQ(p->m_bInstant, 0);
  ASSERT_NE(Standing(62.0f, Plob::Idle), nullptr);
  // With the flag gone, the creature 2 units away lights the fuse as for an ordinary mine and does
  // not remove it.
  Step(p);
  EXPECT_TRUE(p->IsInFlight());
  EXPECT_EQ(p->m_iState, MineRound::kFuseBurning);
}

TEST_F(MinesAndMagnetsTest, ADudFlashesOnceAndStaysWhereItLies) {
  // Loaded before the mine is placed, so that the flash animation can be checked below; that check
  // is skipped when the round has no mesh.
  LoadMesh("Landmine", {{"Wanim", 0.5f}, {"MineFlash", 0.5f}});
  CommonGameData::GetScheme()->SetMineFuseTime(0);
  XVector3 at = {30.0f, GroundTop() + 1.0f, 0.0f};
  vistest::Logged([&] { m_pWeapons->PlaceMine(at, 1, false); });
  MineRound* p = Mine(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_bDud, 1);
  ASSERT_NE(Standing(32.0f, Plob::Idle), nullptr);
  for (uint32_t i = 0; i < 400 && p->m_iState != MineRound::kDudFizzled; ++i) Step(p);
  ASSERT_EQ(p->m_iState, MineRound::kDudFizzled);
  EXPECT_TRUE(Played(p->GetDudSound()));
  EXPECT_TRUE(m_World.m_Explosions.empty());
  // A dud stays in play and so keeps its pool entry, but it holds no activity and cannot delay the
  // turn.
  EXPECT_TRUE(p->IsInFlight());
  EXPECT_EQ(p->GetActivityId(), -1);
  if (BaseMesh* pMesh = p->m_RoundMesh.Get(); pMesh && pMesh->m_pMesh) {
    EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID("MineFlash"));
    EXPECT_FALSE(pMesh->GetAnimFlags() & 1u) << "played once, not looped";
  }
  // The creature still stands on it: nothing more happens.
  for (uint32_t i = 0; i < 300; ++i) Step(p);
  EXPECT_EQ(p->m_iState, MineRound::kDudFizzled);
  EXPECT_TRUE(p->IsInFlight());
  EXPECT_TRUE(m_World.m_Explosions.empty());
}

TEST_F(MinesAndMagnetsTest, AMineMovingForMoreThan900StepsExplodesWithoutItsSound) {
  MineRound* p = Mine(0);
  ASSERT_NE(p, nullptr);
  // Sliding through the open air of the right half, kept going.
  Reset(p, InTheAir());
  // Set after the reset, while the mine hangs in open air: without gravity it neither falls nor
  // lands during the run.
  p->m_fGravityFactor = 0.0f;
  uint32_t steps = 0;
  while (p->IsInFlight() && steps < 1000) {
    // Given anew before each step, so that the mine counts as moving every time and never comes to
    // rest.
    p->SetVelocity(XVector3{0.01f, 0.0f, 0.0f}, false);
    Step(p);
    ++steps;
    if (p->IsInFlight()) {
      // As long as it moves the mine holds an activity, which is why its sliding needs a limit at
      // all: a mine that never stopped would hold up the turn for good.
      EXPECT_NE(p->m_iMovingActivity, -1) << "step " << steps;
    }
  }
  // The limit itself is still allowed: with 900 steps the mine survives number 900 and explodes in
  // number 901, after about 14.4 s.
  EXPECT_EQ(steps, MineRound::kMaxMovingSteps + 1);
  ASSERT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_FALSE(Played(p->GetDetonationSound()));
  EXPECT_EQ(p->m_iMovingActivity, -1);
  // The explosion must release the moving activity too; one left behind would keep the game
  // waiting.
  EXPECT_EQ(Activities(0), 0u);
}

TEST_F(MinesAndMagnetsTest, AMineUnderWaterExplodesAtItsFirstArmedCheck) {
  // The surface is 10 units above the ground and the mine starts at 2.5, so it is submerged from
  // the start. It still waits for the arming delay before it explodes.
  m_Water.Flood(GroundTop() + 10.0f);
  MineRound* p = Mine(0);
  ASSERT_NE(p, nullptr);
  const uint32_t reset = m_uTime;
  Reset(p, XVector3{20.0f, GroundTop() + 2.5f, 0.0f});
  while (p->IsInFlight() && m_uTime < reset + 5000) Step(p);
  EXPECT_GE(m_uTime, reset + MineRound::kArmingDelay);
  EXPECT_LT(m_uTime, reset + MineRound::kArmingDelay + 16);
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_FALSE(Played(p->GetDetonationSound()));
}

TEST_F(MinesAndMagnetsTest, APhantomCreatureSetsOffAMineOnlyInASimulation) {
  for (const bool bSim : {false, true}) {
    SCOPED_TRACE(bSim ? "simulated" : "in play");
    MineRound* p = Mine(0);
    ASSERT_NE(p, nullptr);
    // Clears the simulation bit before setting it for this pass, leaving the other flags alone. It
    // is done before the reset, so the round starts in the right mode.
    p->m_uRoundFlags = (p->m_uRoundFlags & ~Round::kSimulation) | (bSim ? Round::kSimulation : 0u);
    // The passes use places 30 units apart, because the phantom of the first pass is still
    // standing near 53 during the second.
    Reset(p, XVector3{bSim ? 20.0f : 50.0f, GroundTop() + 2.5f, 0.0f});
    for (uint32_t i = 0; i < 400 && p->m_iState == MineRound::kSettling; ++i) Step(p);
    ASSERT_EQ(p->m_iState, MineRound::kArmed);
    Plob* pPhantom = Standing(p->GetPosition().x + 3.0f, Plob::Idle);
    ASSERT_NE(pPhantom, nullptr);
    // Marked before the next step; an ordinary creature at 3 units would set off the mine in both
    // passes.
    pPhantom->SetPhantomPlob(true);
    Step(p);
    EXPECT_EQ(p->m_iState, bSim ? MineRound::kFuseBurning : MineRound::kArmed);
    // Takes the mine out of play so that the second pass can start again with the same pool entry.
    p->DeactivateRound(Round::kResultBattleEnded);
  }
}

TEST_F(MinesAndMagnetsTest, The33rdMineTakesOverTheOneResetFirstWithoutABlast) {
  // Entry 5 is the oldest; the others were reset later.
  for (uint32_t i = 0; i < WeaponMan::kPools[WeaponMan::kPoolMines].m_uCount; ++i) {
    // Without an index the pool hands out a free entry. Each one has to be reset before the next
    // request, since it is the reset that takes it.
    Round* p = m_pWeapons->GetMineRound();
    ASSERT_EQ(p, m_pWeapons->GetMineRound(i));
    XVector3 at = {20.0f + (float)i, GroundTop() + 2.5f, 0.0f};
    // The times are chosen by hand: entry 5 gets 1000 and the others 2000 to 2031. The oldest is
    // thus neither first nor last in the pool, and a takeover by position would be noticed.
    vistest::Logged([&] { p->ResetRound(i == 5 ? 1000u : 2000u + i, at, false, false); });
  }
  EXPECT_EQ(m_pWeapons->GetNumActiveMines(), 32u);
  Round* pTaken = nullptr;
  vistest::Logged([&] { pTaken = m_pWeapons->GetMineRound(); });
  EXPECT_EQ(pTaken, m_pWeapons->GetMineRound(5));
  // The request itself ends the old mine. The caller gets a round out of play and still has to
  // reset it.
  EXPECT_FALSE(pTaken->IsInFlight());
  EXPECT_EQ(pTaken->m_eShotResult, Round::kResultBattleEnded);
  EXPECT_TRUE(m_World.m_Explosions.empty());
  EXPECT_EQ(g_BattleObjects->GetMineResetTime(m_pWeapons->GetMineRound(6)), 2006u);
}

TEST_F(MinesAndMagnetsTest, ASimulatedMineRestingArmedEndsTheSimulationAndTouchesNothing) {
  MineRound* p = Mine(0);
  ASSERT_NE(p, nullptr);
  SimulationData sim;
  // The flag goes in before the reset and the data after it; sim is a local that has to outlive
  // the loop below.
  p->m_uRoundFlags |= Round::kSimulation;
  Reset(p, XVector3{20.0f, GroundTop() + 2.5f, 0.0f});
  p->SetSimulationData(&sim, "test");
  bool bDone = false;
  for (uint32_t i = 0; i < 400 && !bDone; ++i) {
    m_uTime += 16;
    // RunSimulation replaces Step here because its result is what is tested: true once the mine
    // lies armed, where in play it would go on waiting.
    vistest::Logged([&] { bDone = p->RunSimulation(m_uTime); });
  }
  EXPECT_TRUE(bDone);
  EXPECT_EQ(p->m_iState, MineRound::kArmed);
  // A simulation must leave no trace in the running game, neither an activity nor a sound.
  EXPECT_EQ(Activities(0), 0u);
  EXPECT_FALSE(Played(p->GetTickSound()));
}

// ---- Electromagnets ------------------------------------------------------------

TEST_F(MinesAndMagnetsTest, AMagnetPlacedInTurnNIsSpentAtTheStartOfTurnNPlus5AndLightningRenewsIt) {
  // The turn counter is set before placing, since the magnet remembers it as its placement turn
  // and works out its age from it.
  m_pTurn->m_uTurnCounter = 7;
  XVector3 at = {30.0f, GroundTop() + 1.0f, 0.0f};
  vistest::Logged([&] { m_pWeapons->PlaceElectromagnet(at, true, 50); });
  ElectromagnetRound* p = Magnet(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_iPolarity, ElectromagnetRound::kAttract);
  EXPECT_EQ(p->m_uPlacementTurn, 7u);
  EXPECT_EQ(p->m_iHitPoints, 50);
  // A point 20 units to the right at the magnet's height, so that attraction shows as a negative x
  // force.
  const XVector3 probe = {p->GetPosition().x + 20.0f, p->GetPosition().y, 0.0f};
  for (uint32_t turn = 7; turn <= 12; ++turn) {
    m_pTurn->m_uTurnCounter = turn;
    // The strength is brought up to date in the magnet's own step, so the counter alone changes
    // nothing until then.
    Step(p);
    XVector3 force;
    m_pWeapons->GetCombinedElectromagneticForceAtPoint(probe, force);
    SCOPED_TRACE(turn);
    if (turn < 12) {
      EXPECT_EQ(p->m_fStrength, 1.0f);
      EXPECT_LT(force.x, 0.0f) << "pulls towards the magnet";
    } else {
      // 7 + 5 = 12: the magnet works in its own turn and the four after it, 7 to 11, and is spent
      // in turn 12. It stays in play, only without force.
      EXPECT_EQ(p->m_fStrength, 0.0f);
      EXPECT_EQ(force.x, 0.0f);
    }
  }
  m_pTurn->m_uTurnCounter = 20;
  // Renewal restores the full strength and restarts the count from the current turn: placed anew
  // in 20, it still works in 24 and is spent in 25.
  vistest::Logged([&] { p->ResetStrength(); });
  EXPECT_EQ(p->m_fStrength, 1.0f);
  EXPECT_EQ(p->m_uPlacementTurn, 20u);
  m_pTurn->m_uTurnCounter = 24;
  Step(p);
  EXPECT_EQ(p->m_fStrength, 1.0f);
  m_pTurn->m_uTurnCounter = 25;
  Step(p);
  EXPECT_EQ(p->m_fStrength, 0.0f);
}

TEST_F(MinesAndMagnetsTest, LightningThroughTheCreaturesNeighboursSetsAMineOffAndRenewsASpentMagnet) {
  BattleObjectsService& rounds = BattleObjectsService::Instance();
  MineRound* pMine = ArmedMine(20.0f);
  ASSERT_NE(pMine, nullptr);
  // Starts from an empty list so that the one explosion counted below can only come from the zap.
  m_World.m_Explosions.clear();
  bool bZapped = false;
  // The mine explodes within the call, without a fuse and without a step.
  vistest::Logged([&] { bZapped = rounds.ZapBattleRound(pMine, 0); });
  EXPECT_TRUE(bZapped);
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_FALSE(pMine->IsInFlight());

  m_pTurn->m_uTurnCounter = 7;
  XVector3 at = {30.0f, GroundTop() + 1.0f, 0.0f};
  vistest::Logged([&] { m_pWeapons->PlaceElectromagnet(at, true, 50); });
  ElectromagnetRound* pMagnet = Magnet(0);
  ASSERT_NE(pMagnet, nullptr);
  // Turn 12 is five after placement, so the next step spends the magnet and gives the lightning
  // something to renew.
  m_pTurn->m_uTurnCounter = 12;
  Step(pMagnet);
  EXPECT_EQ(pMagnet->m_fStrength, 0.0f);
  vistest::Logged([&] { rounds.ZapBattleRound(pMagnet, 0); });
  EXPECT_EQ(pMagnet->m_fStrength, 1.0f);
  EXPECT_EQ(pMagnet->m_uPlacementTurn, 12u);
  // A mine or magnet not in play is left alone.
  m_World.m_Explosions.clear();
  // The mine has already exploded, but its pool object still exists and may be passed in; the zap
  // has to ignore it.
  vistest::Logged([&] { rounds.ZapBattleRound(pMine, 0); });
  EXPECT_TRUE(m_World.m_Explosions.empty());
}

TEST_F(MinesAndMagnetsTest, OnlyCrossingFrom26To25HealthSwitchesToTheDamagedMeshAndNoneLeftExplodes) {
  struct Case {
    uint32_t m_uMode;
    int32_t m_iHealth;
    int32_t m_iDamage;
    const char* m_pMesh;
  };
  // 26 - 1 = 25 crosses the threshold and changes the mesh. 25 - 1 = 24 does not, as the magnet
  // was already at 25, and 40 - 5 = 35 stays above it. Mode 0 is the attracting, red magnet.
  const Case cases[] = {
      {0, 26, 1, "MagnetDamagedRed"},
      {1, 26, 1, "MagnetDamagedBlue"},
      {0, 25, 1, "MagnetRed"},
      {1, 40, 5, "MagnetBlue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pMesh);
    XVector3 at = {30.0f, GroundTop() + 1.0f, 0.0f};
    vistest::Logged([&] { m_pWeapons->PlaceElectromagnet(at, c.m_uMode == 0, (uint32_t)c.m_iHealth); });
    ElectromagnetRound* p = Magnet(0);
    ASSERT_NE(p, nullptr);
    // Damage is only queued here; the following step takes it off the hit points and picks the
    // mesh.
    p->AddPendingDamage(c.m_iDamage, false, false);
    Step(p);
    EXPECT_EQ(p->m_iHitPoints, c.m_iHealth - c.m_iDamage);
    EXPECT_EQ(std::string(p->m_RoundMesh->GetName()), c.m_pMesh);
    // A restore shows the mesh of the health it brings.
    const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
    ASSERT_TRUE(battleworld::Restore(*p, bytes));
    vistest::Logged([&] { p->PostRestoreSnapshot(); });
    // Compared with the mesh for the health and not with the case's own name: the live mesh
    // depends on crossing the threshold, the restored one on the value alone.
    EXPECT_EQ(std::string(p->m_RoundMesh->GetName()),
              ElectromagnetRound::MeshName(p->m_iPolarity, c.m_iHealth - c.m_iDamage));
    p->DeactivateRound(Round::kResultBattleEnded);
  }
  XVector3 at = {30.0f, GroundTop() + 1.0f, 0.0f};
  vistest::Logged([&] { m_pWeapons->PlaceElectromagnet(at, true, 3); });
  ElectromagnetRound* p = Magnet(0);
  ASSERT_NE(p, nullptr);
  p->AddPendingDamage(3, false, false);
  Step(p);
  EXPECT_FALSE(p->IsInFlight());
  // The list is never cleared in this test, so a count of one also shows that deactivating the
  // earlier magnets caused no blast.
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
}

TEST_F(MinesAndMagnetsTest, ADroppedMagnetNeverHoldsUpTheTurnAndWakesMinesWhileItSlides) {
  Weapon* pHeld = m_pWeapons->GetWeapon();
  ASSERT_NE(pHeld, nullptr);
  // Stands in for the shot that dropped the magnet. The reset must give this count back, so the
  // weapon does not wait for a round that may lie there for turns.
  pHeld->AddRoundInFlight();
  ElectromagnetRound* p = Magnet(0);
  ASSERT_NE(p, nullptr);
  p->Activate();
  Reset(p, XVector3{30.0f, GroundTop() + 1.5f, 0.0f});
  EXPECT_EQ(pHeld->GetRoundsInFlight(), 0);
  EXPECT_EQ(p->GetActivityId(), -1);
  EXPECT_NE(m_pWeapons->GetCurrentActiveRound(), p);
  // A mine resting nearby wakes while the magnet slides.
  MineRound* pMine = Mine(0);
  ASSERT_NE(pMine, nullptr);
  Reset(pMine, XVector3{40.0f, GroundTop() + 1.0f, 0.0f});
  // The mine is put to rest by hand and never stepped, so only the magnet's step can wake it.
  pMine->SetAtRest(true);
  p->SetAtRest(false);
  p->SetVelocity(XVector3{3.0f, 0.0f, 0.0f}, false);
  Step(p);
  EXPECT_FALSE(pMine->IsAtRest());
  // While it slides the magnet does not collide with mines; the class returns to its mask once it
  // rests.
  EXPECT_EQ(p->GetCollisionMask() & CollisionMan::kClassMine, 0u);
  for (uint32_t i = 0; i < 300 && !p->IsAtRest(); ++i) Step(p);
  ASSERT_TRUE(p->IsAtRest());
  // One more step after coming to rest, because the mask is checked only after the magnet has been
  // updated as a resting body.
  Step(p);
  EXPECT_EQ(p->GetActivityId(), -1);
  EXPECT_NE(p->GetCollisionMask() & CollisionMan::kClassMine, 0u);
}

// ---- Bunker buster ----------------------------------------------------------------

class BunkerBusterTest : public MinesAndMagnetsTest {
 protected:
  // The ordinary and the super bomb are the same single round, so each test has to choose the form
  // with SetSuper before the reset.
  BunkerBusterRound* Bomb() { return As<BunkerBusterRound>(m_pWeapons->GetSingleRound(19)); }
  // Dropped at x from just above the ground; stepped until it burrows.
  BunkerBusterRound* Burrowing(float x, bool bSuper) {
    BunkerBusterRound* p = Bomb();
    if (!p) return nullptr;
    p->SetSuper(bSuper);
    Reset(p, XVector3{x, GroundTop() + 4.0f, 0.0f});
    // Stops on the very step that begins the burrowing, so position and orientation are those at
    // entry. A bomb that explodes on landing also ends the loop and fails the expectation.
    for (uint32_t i = 0; i < 100 && p->m_iState == BunkerBusterRound::kFalling; ++i) Step(p);
    EXPECT_EQ(p->m_iState, BunkerBusterRound::kBurrowing);
    return p;
  }
};

TEST_F(BunkerBusterTest, WithoutMagnetsTheBombBurrowsStraightDownAtItsSpeed) {
  BunkerBusterRound* p = Burrowing(30.0f, false);
  ASSERT_NE(p, nullptr);
  // Gravity and land collisions are off while it burrows: the one would add to the constant speed,
  // the other would stop the bomb in the earth it is meant to cross.
  EXPECT_EQ(p->m_fGravityFactor, 0.0f);
  EXPECT_EQ(p->GetCollisionMask() & CollisionMan::kClassLandscape, 0u);
  const float speed = m_pWeapons->GetOptions().m_fBunkerBusterBurrowingSpeed;
  const XVector3 start = p->GetPosition();
  for (uint32_t i = 1; i <= 20; ++i) {
    Step(p);
    ASSERT_EQ(p->m_iState, BunkerBusterRound::kBurrowing);
    EXPECT_NEAR(p->GetPosition().x, start.x, 1e-4f);
    // The expected depth is taken from the start and not from the previous step, so small errors
    // adding up over the 20 steps (0.32 s) would show.
    EXPECT_NEAR(p->GetPosition().y, start.y - speed * 0.016f * (float)i, 1e-3f);
  }
  // The burrowing steps run out: one explosion, the end. (The test land is
  // shallow: a few more steps end the burrowing inside it.)
  p->m_iBurrowStepsLeft = 5;
  // The check comes before each step: steps one to four must leave the list empty, and the fifth
  // brings the counter to 0 and explodes.
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(m_World.m_Explosions.empty());
    Step(p);
  }
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_EQ(p->m_iBurrowStepsLeft, 0);
}

TEST_F(BunkerBusterTest, NextToAMagnetTheBombBendsAtMostTheTurnLimitAStep) {
  XVector3 at = {45.0f, GroundTop() - 6.0f, 0.0f};
  vistest::Logged([&] { m_pWeapons->PlaceElectromagnet(at, true, 50); });
  ElectromagnetRound* pMagnet = Magnet(0);
  ASSERT_NE(pMagnet, nullptr);
  // Without gravity and at rest the magnet stays 6 units below the surface, to the right of the
  // bomb's path.
  pMagnet->m_fGravityFactor = 0.0f;
  pMagnet->SetAtRest(true);
  BunkerBusterRound* p = Burrowing(30.0f, false);
  ASSERT_NE(p, nullptr);
  uint32_t fullTurns = 0;
  for (uint32_t i = 0; i < 40 && p->m_iState == BunkerBusterRound::kBurrowing; ++i) {
    const float before = p->GetOrientation().z;
    Step(p);
    float turn = p->GetOrientation().z - before;
    // Brings the difference back into the range of half a turn either way. From 3.13 to -3.13 the
    // raw difference is -6.26, which becomes a true turn of about 0.02.
    if (turn > 3.14159265f) turn -= 6.2831855f;
    if (turn < -3.14159265f) turn += 6.2831855f;
    EXPECT_LE(std::fabs(turn), BunkerBusterRound::kMaxTurnWhenBurrowing + 1e-6f) << "step " << i;
    if (std::fabs(turn) > BunkerBusterRound::kMaxTurnWhenBurrowing * 0.99f) ++fullTurns;
  }
  // Shows that the limit really is in force; a bomb that hardly turned would also pass the check
  // in the loop.
  EXPECT_GT(fullTurns, 10u);
  EXPECT_GT(p->GetPosition().x, 30.0f + 0.1f) << "it bends towards the magnet";
}

TEST_F(BunkerBusterTest, ABombStillBurrowing16SecondsAfterItsLaunchExplodes) {
  // Taken before the helper runs, since the time-out counts from the reset and the fall before the
  // burrowing is part of it.
  const uint32_t launch = m_uTime;
  BunkerBusterRound* p = Burrowing(30.0f, false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_uTimeOut, launch + BunkerBusterRound::kTimeOut);
  // Held in the land, with steps to spare.
  p->m_iBurrowStepsLeft = 5000;
  while (p->IsInFlight() && m_uTime < launch + 20000) {
    // Put back before each step, so the bomb cannot leave the land and end for another reason than
    // the time.
    p->SetPosition(XVector3{30.0f, GroundTop() - 4.0f, 0.0f}, true);
    Step(p);
  }
  // Equality is possible because 16000 ms are exactly 1000 steps of 16 ms; the 5000 burrowing
  // steps cannot run out first.
  EXPECT_EQ(m_uTime, launch + BunkerBusterRound::kTimeOut);
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
}

TEST_F(BunkerBusterTest, TheSuperBlastRowReaches68UnitsEachSideWithTheSubRoundDamage) {
  BunkerBusterRound* p = Burrowing(30.0f, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetWeaponId(), BunkerBusterRound::kSuperWeaponId);
  // For the super bomb this only starts the row: it stores the centre and changes the state, and
  // the blasts come in later steps.
  vistest::Logged([&] { p->Explode(); });
  EXPECT_EQ(p->m_iState, BunkerBusterRound::kSuperBlast);
  EXPECT_TRUE(m_World.m_Explosions.empty());
  const XVector3 centre = p->m_vBlastCentre;
  uint32_t steps = 0;
  while (p->IsInFlight() && steps < 100) {
    Step(p);
    ++steps;
  }
  // The nine blasts are spread over 66 steps, about 1.06 s, and the bomb stays in play until the
  // last.
  EXPECT_EQ(steps, 66u);
  // The order matters as well as the places: the centre first, then pairs 17 units further out
  // each time, the left one before the right.
  const float xs[] = {0.0f, -17.0f, 17.0f, -34.0f, 34.0f, -51.0f, 51.0f, -68.0f, 68.0f};
  ASSERT_EQ(m_World.m_Explosions.size(), std::size(xs));
  const WeaponData& w = *m_pWeapons->GetWeaponData(BunkerBusterRound::kSuperWeaponId);
  for (size_t i = 0; i < std::size(xs); ++i) {
    EXPECT_NEAR(m_World.m_Explosions[i].m_fCentreX, centre.x + xs[i], 1e-3f) << i;
    EXPECT_NEAR(m_World.m_Explosions[i].m_fCentreY, centre.y, 1e-3f) << i;
    EXPECT_EQ(m_World.m_Explosions[i].m_fMaxDamage, w.m_subRound.fMaxDamage) << i;
    EXPECT_EQ(m_World.m_Explosions[i].m_iDamageLimit, 30) << i;
  }
  // Guards the comparison in the loop, which would also hold if both damages were zero.
  EXPECT_GT(w.m_subRound.fMaxDamage, 0.0f);
  EXPECT_EQ(p->GetNextBlastEffect(), 8);
}

TEST_F(BunkerBusterTest, OverIndestructibleLandOrOnABodyTheBombExplodesWhereItLands) {
  // Set before the drop, as the choice between burrowing and exploding is made when the bomb
  // lands.
  m_pLand->SetIndestructible(true);
  BunkerBusterRound* p = Bomb();
  ASSERT_NE(p, nullptr);
  p->SetSuper(false);
  Reset(p, XVector3{30.0f, GroundTop() + 4.0f, 0.0f});
  for (uint32_t i = 0; i < 100 && p->IsInFlight(); ++i) Step(p);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_NE(p->m_iState, BunkerBusterRound::kBurrowing);
}

// ---- Concrete donkey ----------------------------------------------------------------

TEST_F(MinesAndMagnetsTest, TheDonkeyLands25TimesOnTheSameSpotAndThenExplodes) {
  // Indestructible land keeps the spot: the landings are counted alone.
  m_pLand->SetIndestructible(true);
  ConcreteDonkeyRound* p = As<ConcreteDonkeyRound>(m_pWeapons->GetSingleRound(18));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetDestroyLandRadius(), 22.0f);
  Reset(p, XVector3{30.0f, GroundTop() + 3.0f, 0.0f});
  uint32_t landings = 0;
  for (uint32_t i = 0; i < 3000 && p->IsInFlight(); ++i) {
    Step(p);
    if (p->m_uLandings != landings) {
      landings = p->m_uLandings;
      if (p->IsInFlight()) {
        // The donkey bounces straight up again, so every landing falls on the same x.
        EXPECT_NEAR(p->GetPosition().x, 30.0f, 1e-3f) << "landing " << landings;
        EXPECT_GT(p->GetVelocity().y, 0.0f) << "landing " << landings;
      }
    }
  }
  EXPECT_FALSE(p->IsInFlight());
  // The landing after the last allowed one is counted as well and ends the donkey: with a limit of
  // 25 the count stops at 26. The record test at the end accordingly refuses 27.
  EXPECT_EQ(landings, ConcreteDonkeyRound::kMaxLandings + 1);
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
  // Only the end adds to the explosion list; the landings before it do not appear there.
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
}

TEST_F(MinesAndMagnetsTest, EachDonkeyLandingDigsAndHurtsWithin22UnitsButNotAFlyingCreature) {
  ConcreteDonkeyRound* p = As<ConcreteDonkeyRound>(m_pWeapons->GetSingleRound(18));
  ASSERT_NE(p, nullptr);
  Block nearBlock, farBlock;
  // The blocks are 21 and 23.5 units from the landing point, one on either side of the reach of
  // 22.
  nearBlock.Place(0x10, XVector3{30.0f + 21.0f, GroundTop() + 1.0f, 0.0f});
  farBlock.Place(0x10, XVector3{30.0f - 23.5f, GroundTop() + 1.0f, 0.0f});
  // Within reach, clear of the donkey's own box (15 either side).
  Plob* pFlying = Standing(49.0f, Plob::Blasted);
  ASSERT_NE(pFlying, nullptr);
  Reset(p, XVector3{30.0f, GroundTop() + 3.0f, 0.0f});
  BaseLandscape& land = m_pLand->GetLandscape();
  const int32_t column = land.WorldToPixelX(30.0f);
  const int32_t row = land.WorldToPixelRow(GroundTop() - 2.0f);
  // There has to be land 2 units below the surface beforehand, or the crater check after the
  // landing would prove nothing.
  ASSERT_NE(land.GetLandAt(column, row), 0u);
  for (uint32_t i = 0; i < 400 && p->m_uLandings == 0; ++i) Step(p);
  ASSERT_EQ(p->m_uLandings, 1u);
  EXPECT_EQ(land.GetLandAt(column, row), 0u) << "the crater";
  EXPECT_EQ(nearBlock.m_iPendingDamage, (int32_t)p->GetWeaponData()->m_round.fMaxDamage);
  EXPECT_EQ(farBlock.m_iPendingDamage, 0);
  // At 19 units the creature is within reach, but it is already in the Blasted state and must not
  // get a second push.
  EXPECT_EQ(pFlying->GetVelocity().y, 0.0f) << "not thrown again";
  p->DeactivateRound(Round::kResultBattleEnded);
}

// ---- Boomerang ------------------------------------------------------------------------

TEST_F(MinesAndMagnetsTest, ABoomerangKnocksRestingBodiesAwayAndEndsOnTheLand) {
  // This round is created here and not taken from a pool, so the test has to call Initialize and
  // CleanUp itself.
  ZymPtr<BoomerangRound> p = ZymCreate<BoomerangRound>();
  vistest::Logged([&] { p->Initialize(); });
  Block resting;
  // 8 units to the right at the same height, which makes the direction from the boomerang to the
  // block purely horizontal.
  resting.Place(0x20, XVector3{108.0f, 40.0f, 0.0f});
  XVector3 start = {100.0f, 40.0f, 0.0f};
  vistest::Logged([&] { p->ResetRound(m_uTime, start, false, false); });
  EXPECT_EQ(p->m_iState, BoomerangRound::kOutbound);
  p->m_fGravityFactor = 0.0f;
  // Almost still, and moving upwards: a push along the flight would go up, so the sideways impulse
  // below must come from the positions of the two.
  p->SetVelocity(XVector3{0.0f, 0.1f, 0.0f}, false);
  Step(p.Get());
  ASSERT_FALSE(resting.m_Impulses.empty());
  const float push = p->GetWeaponData()->m_round.fMaxPush;
  EXPECT_NEAR(resting.m_Impulses[0].x, push, push * 0.05f) << "straight away from it";
  // Dropped onto the ground: the land ends it.
  p->m_fGravityFactor = 1.0f;
  p->SetPosition(XVector3{30.0f, GroundTop() + 3.0f, 0.0f}, true);
  for (uint32_t i = 0; i < 200 && p->IsInFlight(); ++i) Step(p.Get());
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_iState, BoomerangRound::kIdle);
  EXPECT_EQ(p->m_eShotResult, Round::kResultBattleEnded);
  vistest::Logged([&] { p->CleanUp(); });
}

// ---- Records ----------------------------------------------------------------------------

TEST_F(MinesAndMagnetsTest, TheRecordsAreByteExactAndBadOnesAreRefused) {
  ZymPtr<BoomerangRound> pBoomerang = ZymCreate<BoomerangRound>();
  vistest::Logged([&] { pBoomerang->Initialize(); });
  // A damaged record is a good one with a single 32-bit value replaced at a byte offset.
  struct Bad {
    size_t m_at;
    uint32_t m_value;
  };
  struct Case {
    Round* m_pRound;
    uint32_t m_uSize;
    std::vector<Bad> m_Bad;
  };
  // Each round is paired with the exact size of its record and with values it must refuse. Read as
  // floats, 0x40000000 is 2.0, 0x7FC00000 is not a number and 0x7F800000 is infinity; 0xFFFFFFFF
  // as a signed state is -1.
  const Case cases[] = {
      {Mine(0), 217, {{0, 5}, {0, 0xFFFFFFFFu}, {4, 2}, {4, 0x200}, {12, 0xFFFFFFFEu}, {16, 3}}},
      {Magnet(0), 209, {{8, 2}, {12, 0x40000000u}, {12, 0x7FC00000u}}},
      {m_pWeapons->GetSingleRound(19), 253, {{0, 4}, {36, 2}, {40, 0xFFFFFFFFu}, {12, 0x7F800000u}}},
      {m_pWeapons->GetSingleRound(18), 197, {{0, 27}}},
      {pBoomerang.Get(), 217, {{0, 3}, {0, 0xFFFFFFFFu}}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.m_pRound, nullptr);
    SCOPED_TRACE(c.m_pRound->GetClass()->GetName());
    // High enough that the one step that follows takes place in open air.
    Reset(c.m_pRound, InTheAir());
    Step(c.m_pRound);
    const std::vector<uint8_t> bytes = battleworld::Snapshot(*c.m_pRound);
    EXPECT_EQ(bytes.size(), c.m_uSize);
    EXPECT_EQ(c.m_pRound->GetDataSize(), c.m_uSize);
    ASSERT_TRUE(battleworld::Restore(*c.m_pRound, bytes));
    // Writing the restored round again must give the same bytes, so no field is lost or altered on
    // the way.
    EXPECT_EQ(battleworld::Snapshot(*c.m_pRound), bytes);
    for (const Bad& b : c.m_Bad) {
      std::vector<uint8_t> broken = bytes;
      battleworld::PutU32At(broken, b.m_at, b.m_value);
      bool bRestored = true;
      vistest::Logged([&] { bRestored = battleworld::Restore(*c.m_pRound, broken); });
      EXPECT_FALSE(bRestored) << "offset " << b.m_at << " value " << b.m_value;
    }
    // Refusing has to leave the round as it was: after all the bad records it still writes the
    // original bytes.
    EXPECT_EQ(battleworld::Snapshot(*c.m_pRound), bytes);
  }
  MineRound* pMine = Mine(0);
  const std::vector<uint8_t> mine = battleworld::Snapshot(*pMine);
  // Pins three fields of the mine to their offsets, since a size and a round trip alone would not
  // notice two fields that changed places.
  EXPECT_EQ((int32_t)battleworld::U32At(mine, 0), pMine->m_iState);
  EXPECT_EQ(battleworld::U32At(mine, 8), pMine->m_uResetTime);
  EXPECT_EQ(battleworld::U32At(mine, 20), pMine->m_uMovingSteps);
  vistest::Logged([&] { pBoomerang->CleanUp(); });
}

}  // namespace
