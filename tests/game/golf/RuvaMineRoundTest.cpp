// The golf mine: its record, class and sounds; arming 3 s after the launch;
// the creatures and spectators that trigger an armed mine (computer teams
// only, the phantom only for a simulation copy), the fuse and the
// explosion; the water and the 900 moving steps that set it off; the
// moving activity a live mine holds and a simulation copy never registers;
// the lucky-shot trail flag; the simulated flight that ends at rest once
// armed; and the snapshot block.
#include <cstring>
#include <vector>

#include "GolfTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "golf/RuvaMineRound.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "sound/BaseSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace {

using golftest::FakeGolfWorld;
using golftest::FakeWater;

// The world with the creatures the computer plays and the phantom copy.
class MineWorld : public FakeGolfWorld {
 public:
  // These are plain pointers to bodies that m_Bodies owns, so a test that clears m_Bodies has to
  // clear this list and m_pPhantom with it.
  std::vector<CollidableEntity*> m_Computer;
  CollidableEntity* m_pPhantom = nullptr;
  // The phantom is tested first and counts as a computer creature without being in m_Computer. For
  // other creatures bPhantom is written as false before the list is searched, so the caller gets a
  // valid flag on both results.
  bool IsComputerPlob(CollidableEntity* p, bool& bPhantom) override {
    bPhantom = p == m_pPhantom;
    if (bPhantom) return true;
    for (CollidableEntity* q : m_Computer)
      if (q == p) return true;
    return false;
  }
};

// The weapon manager with the mine in its golf-mine place.
class MineWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaMinePlace = 21;
  void Place(TaskObject* p) { PlaceSingle(kRuvaMinePlace, p); }
};

// Each test gets one initialized mine that sits in the weapon manager's place. The tests drive it
// by hand, calling LogicUpdate with chosen times instead of running the task manager, so each
// state change can be tied to one step.
class RuvaMineRoundTest : public testing::Test {
 protected:
  void SetUp() override {
    golftest::StartEngine();
    Trackable::ResetIDs();
    // The update phase is a global of the task manager. TearDown puts the saved value back, so the
    // forced phase does not reach other tests.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(1);
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pMan = ZymCreate<MineWeaponMan>();
    WeaponData& w = *m_pMan->GetWeaponData(kWeaponId_RuvaMine);
    // The record is filled in before the mine is initialized, because the mine takes its fuse from
    // the record at that point. The 2 second fuse set here is the one the trigger times below are
    // computed from.
    w.SetDefaultWeaponData(kWeaponId_RuvaMine);
    w.m_fGravityFactor = 1.0f;
    w.m_round.fFuseTime = 2.0f;
    m_pMine = ZymCreate<RuvaMineRound>();
    m_pMine->Initialize();
    m_pMan->Place(m_pMine.Get());
  }
  void TearDown() override {
    // The order is the reverse of SetUp: bodies and mine are released while the collision and
    // activity managers they worked with still exist.
    m_Bodies.clear();
    m_pMine->CleanUp();
    m_pMine = nullptr;
    m_pMan = nullptr;
    m_pCollisions = nullptr;
    m_pActivities = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  }
  // Launched at the point at the time and held still there (no gravity).
  void LaunchStill(XVector3 at = {50.0f, 40.0f, 0.0f}, uint32_t time = 0) {
    m_pMine->ResetRound(time, at, false, false);
    // With no gravity and at rest the mine keeps its place and gathers no moving steps, so the
    // tests that use this see the effect of time, bodies or water alone.
    m_pMine->m_fGravityFactor = 0.0f;
    m_pMine->SetAtRest(true);
  }
  // Steps of 16 ms from the time to the end time (included).
  void Run(uint32_t from, uint32_t to) {
    // The end time gets its own step just when it lies a multiple of 16 ms after the start: Run(0,
    // 3008) makes 189 steps, the last one at 3008.
    for (uint32_t t = from; t <= to; t += 16) m_pMine->LogicUpdate(t);
  }
  CollidableEntity* Body(float x, float y, uint32_t cls) {
    ZymPtr<CollidableEntity> p(ZymCreate<CollidableEntity>());
    p->Initialize();
    p->SetPosition(x, y, false);
    p->SetAtRest(true);
    CollisionVolume v;
    v.m_fHalfWidth = v.m_fHalfHeight = v.m_fRadius = 1.0f;
    v.m_vCentre = XVector3{x, y, 0.0f};
    p->AddCollisionVolume(v);
    p->SetCollisionClass(cls);
    // The fixture holds the reference that keeps the body alive. The returned plain pointer is
    // good until m_Bodies is cleared.
    m_Bodies.push_back(p);
    return p.Get();
  }
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pMine->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    // The writer must fill the whole buffer: a field added to the block without a matching change
    // in GetDataSize shows up here as a difference.
    EXPECT_EQ(m_pMine->SnapshotTo(out), bytes.size());
    return bytes;
  }

  MineWorld m_World;
  // Declared after the world it refers to, so it is destroyed first and never outlives it. The
  // water pair below follows the same order.
  golftest::UseFakeWorld m_UseWorld{m_World};
  FakeWater m_Water;
  ScopedGameInterface<IBackdrop> m_UseWater{g_Backdrop, &m_Water};
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<MineWeaponMan> m_pMan;
  ZymPtr<RuvaMineRound> m_pMine;
  std::vector<ZymPtr<CollidableEntity>> m_Bodies;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(RuvaMineRoundTest, InitializeBindsTheMineRecordClassFuseAndSounds) {
  RuvaMineRound& m = *m_pMine;
  EXPECT_EQ(m.GetDataSize(), 241u);
  EXPECT_EQ(m.m_pWeaponData, m_pMan->GetWeaponData(kWeaponId_RuvaMine));
  EXPECT_EQ(m.GetCollisionClass(), 0x80u);
  EXPECT_EQ(m.GetMineState(), RuvaMineRound::kInactive);
  EXPECT_EQ(m.GetFuse(), 2.0f);
  // An activity handle of -1 means that no moving activity is registered.
  EXPECT_EQ(m.GetMovementActivity(), -1);
  EXPECT_FALSE(m.m_uRoundFlags & Round::kShowFuse);
  EXPECT_FALSE(m.m_uRoundFlags & RuvaMineRound::kLuckyTrail);
  const uint32_t flags = CollidableEntity::kPathDots | CollidableEntity::kSurfaceTypes;
  // Masking and comparing with the whole mask requires both bits; a plain truth test would pass
  // with one of them.
  EXPECT_EQ(m.m_uPhysicsFlags & flags, flags);
  ASSERT_NE(m.GetTickSound(), nullptr);
  ASSERT_NE(m.GetDetonationSound(), nullptr);
  EXPECT_EQ(m.GetTickSound()->m_uSoundIndex, 3u);
  EXPECT_EQ(m.GetDetonationSound()->m_uSoundIndex, 45u);
  EXPECT_EQ(m.GetTickSound()->m_uBank, 16u);
  EXPECT_EQ(m.GetDetonationSound()->m_uTrackedObject, m.m_Trackable.m_uID);
}

TEST_F(RuvaMineRoundTest, ItArmsThreeSecondsAfterTheLaunch) {
  // A launch time other than zero shows that arming is counted from the launch and not from the
  // start of the clock.
  LaunchStill(XVector3{50.0f, 40.0f, 0.0f}, 1000);
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kFlying);
  EXPECT_EQ(m_pMine->GetLaunchTime(), 1000u);
  EXPECT_EQ(m_pMine->m_uLifetimeEnd, 0u);
  EXPECT_EQ(m_pMine->GetCollisionMask() & 0x140u, 0u);
  // The last of these steps is 2992 ms after the launch. The next one on the 16 ms grid would be
  // 4008, so the step at 4000 is made by hand to show that exactly 3000 ms is already enough.
  Run(1000, 3992);
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kFlying);
  m_pMine->LogicUpdate(4000);
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kArmed);
  EXPECT_TRUE(m_pMine->IsInFlight());
  EXPECT_TRUE(m_World.m_Explosions.empty());
}

TEST_F(RuvaMineRoundTest, ComputerCreaturesAndSpectatorsTriggerItButHumanCreaturesDoNot) {
  struct Case {
    const char* m_pName;
    uint32_t m_uClass;
    // The computer and phantom flags describe how the world answers for the body, while
    // m_bSimulation describes the mine. The two phantom rows differ in that last flag alone.
    bool m_bComputer, m_bPhantom, m_bSimulation, m_bTriggers;
  };
  const Case cases[] = {
      {"human creature", 0x2, false, false, false, false},
      {"computer creature", 0x2, true, false, false, true},
      {"phantom copy, live mine", 0x40, true, true, false, false},
      {"phantom copy, simulated mine", 0x40, true, true, true, true},
      {"spectator", 0x20000, false, false, false, true},
      {"crate", 0x8, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    m_Bodies.clear();
    m_World.m_Computer.clear();
    m_World.m_pPhantom = nullptr;
    m_World.m_Explosions.clear();
    // The same mine serves all rows. A row that does not trigger leaves it armed, so it is taken
    // out of play before the next launch.
    m_pMine->DeactivateRound(Round::kResultReplaced);
    // The flag is set before the launch so that the whole flight, from ResetRound on, is a
    // simulated one.
    if (c.m_bSimulation) m_pMine->m_uRoundFlags |= Round::kSimulation;
    LaunchStill();
    // The mine arms with nobody near. The first step at or after 3000 ms is 3008, so a body added
    // afterwards can be noticed at 3024 at the earliest.
    Run(0, 3008);
    ASSERT_EQ(m_pMine->GetMineState(), RuvaMineRound::kArmed);
    // The body stands 7 units across and 5 up from the mine, about 8.6 away, so the trigger works
    // at a distance and does not need contact.
    CollidableEntity* p = Body(57.0f, 45.0f, c.m_uClass);
    if (c.m_bComputer && !c.m_bPhantom) m_World.m_Computer.push_back(p);
    // The phantom is left out of m_Computer, so the world reports it through the phantom branch.
    if (c.m_bPhantom) m_World.m_pPhantom = p;
    m_pMine->LogicUpdate(3024);
    EXPECT_EQ(m_pMine->GetMineState(), c.m_bTriggers ? RuvaMineRound::kTriggered : RuvaMineRound::kArmed);
    if (!c.m_bTriggers) {
      // A trigger at 3024 would have exploded at 5024. Running on to 8000 also rules out a late
      // trigger while the body stays in place.
      Run(3040, 8000);
      EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kArmed);
      EXPECT_TRUE(m_World.m_Explosions.empty());
      continue;
    }
    // The fuse end is the trigger step plus the fuse: 3024 + 2000 = 5024.
    EXPECT_EQ(m_pMine->m_uFuseTime, 5024u);
    // A live mine becomes the active round and holds the turn; a
    // simulation copy holds nothing.
    if (!c.m_bSimulation) {
      EXPECT_EQ(m_pMan->GetCurrentActiveRound(), m_pMine.Get());
      EXPECT_GT(m_pActivities->GetCount(), 0u);
    } else {
      EXPECT_EQ(m_pMan->GetCurrentActiveRound(), nullptr);
      EXPECT_EQ(m_pActivities->GetCount(), 0u);
    }
    // The last step here is 16 ms before the fuse ends. The following one falls right on 5024, so
    // the end time itself already explodes the mine.
    Run(3040, 5008);
    EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kTriggered);
    m_pMine->LogicUpdate(5024);
    EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kInactive);
    EXPECT_FALSE(m_pMine->IsInFlight());
    EXPECT_EQ(m_pMine->m_eShotResult, Round::kResultDetonated);
    EXPECT_EQ(m_pMan->GetCurrentActiveRound(), nullptr);
    // A simulation copy only weighs its explosion.
    EXPECT_EQ(m_World.m_Explosions.size(), c.m_bSimulation ? 0u : 1u);
    // The spectator row follows the simulated one and needs a live mine, so the flag must not
    // carry over.
    m_pMine->m_uRoundFlags &= ~Round::kSimulation;
  }
}

TEST_F(RuvaMineRoundTest, AFuseOfZeroExplodesOnTheStepAfterTheTrigger) {
  m_pMine->Initialize();
  // The existing mine keeps the fuse it read when it was initialized. A new mine is built after
  // the record changes, and it takes over the manager's place.
  m_pMan->GetWeaponData(kWeaponId_RuvaMine)->m_round.fFuseTime = 0.0f;
  m_pMine->CleanUp();
  m_pMine = ZymCreate<RuvaMineRound>();
  m_pMine->Initialize();
  m_pMan->Place(m_pMine.Get());
  ASSERT_EQ(m_pMine->GetFuse(), 0.0f);
  LaunchStill();
  Run(0, 3008);
  m_World.m_Computer.push_back(Body(45.0f, 40.0f, 0x2));
  m_pMine->LogicUpdate(3024);
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kTriggered);
  // The trigger and the explosion are separate steps even when the fuse adds no time: triggered at
  // 3024, gone at 3040.
  m_pMine->LogicUpdate(3040);
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kInactive);
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
}

TEST_F(RuvaMineRoundTest, AnArmedMineUnderWaterExplodes) {
  LaunchStill();
  m_Water.m_bWater = true;
  // The mine lies at height 40, so water at level 10 is present but below it and must not set it
  // off.
  m_Water.m_fLevel = 10.0f;
  Run(0, 3008);
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kArmed);
  // Level 41 covers the mine. It goes straight from armed to inactive in one step, without the
  // triggered state and its 2 second fuse.
  m_Water.m_fLevel = 41.0f;
  golftest::Quiet([&] { m_pMine->LogicUpdate(3024); });
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kInactive);
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
}

TEST_F(RuvaMineRoundTest, ItExplodesAfterNineHundredAndOneMovingSteps) {
  XVector3 at = {50.0f, 40.0f, 0.0f};
  m_pMine->ResetRound(0, at, false, false);
  m_pMine->m_fGravityFactor = 0.0f;
  // With neither gravity nor air resistance the speed stays at 10, so the mine cannot come to rest
  // and spoil the count.
  m_pMine->m_fAirResistance = 0.0f;
  m_pMine->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, true);
  uint32_t t = 0;
  for (uint32_t step = 1; step <= 900; ++step, t += 16) {
    m_pMine->LogicUpdate(t);
    // A step at rest would set the moving count back to zero, so the test stops here at once
    // instead of failing later on the total.
    ASSERT_FALSE(m_pMine->IsAtRest()) << step;
  }
  EXPECT_EQ(m_pMine->GetMovingSteps(), 900u);
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kArmed);
  EXPECT_TRUE(m_World.m_Explosions.empty());
  EXPECT_NE(m_pMine->GetMovementActivity(), -1);
  // After the loop t is 900 * 16 = 14400, which makes this the 901st moving step. The limit is
  // passed, not merely reached, when the mine explodes.
  m_pMine->LogicUpdate(t);
  EXPECT_EQ(m_pMine->GetMineState(), RuvaMineRound::kInactive);
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
  // The blast is compared with the previous position because the mine is still moving during the
  // step that sets it off.
  EXPECT_EQ(m_World.m_Explosions[0].m_fCentreX, m_pMine->GetPrevPosition().x);
  // The explosion ended the flight and the moving activity with it.
  m_pMine->LogicUpdate(t + 16);
  EXPECT_EQ(m_pMine->GetMovementActivity(), -1);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
}

TEST_F(RuvaMineRoundTest, ASimulationCopyNeverRegistersTheMovingActivity) {
  XVector3 at = {50.0f, 40.0f, 0.0f};
  m_pMine->m_uRoundFlags |= Round::kSimulation;
  m_pMine->ResetRound(0, at, false, false);
  m_pMine->m_fGravityFactor = 0.0f;
  m_pMine->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, true);
  for (uint32_t t = 0; t < 100 * 16; t += 16) m_pMine->LogicUpdate(t);
  // Calling the method directly shows that it refuses a simulation copy by itself, whatever the
  // update loop does before it.
  m_pMine->CreateMovementActivity();
  EXPECT_EQ(m_pMine->GetMovementActivity(), -1);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
  // The same mine is launched live next, so the simulation has to be ended first; otherwise no
  // activity would be registered below.
  m_pMine->AbortSimulation();

  // A live mine moving holds the turn until it rests.
  m_pMine->ResetRound(0, at, false, false);
  m_pMine->m_fGravityFactor = 0.0f;
  m_pMine->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, true);
  m_pMine->LogicUpdate(0);
  EXPECT_NE(m_pMine->GetMovementActivity(), -1);
  m_pMine->SetAtRest(true);
  // The activity is dropped by the step after the mine rests, not by SetAtRest itself, and that
  // step also restarts the moving count from zero.
  m_pMine->LogicUpdate(16);
  EXPECT_EQ(m_pMine->GetMovementActivity(), -1);
  EXPECT_EQ(m_pMine->GetMovingSteps(), 0u);
}

TEST_F(RuvaMineRoundTest, ASimulatedArmedMineAtRestEndsItsFlight) {
  XVector3 at = {50.0f, 40.0f, 0.0f};
  m_pMine->m_uRoundFlags |= Round::kSimulation;
  m_pMine->ResetRound(0, at, false, false);
  m_pMine->m_fGravityFactor = 0.0f;
  m_pMine->SetAtRest(true);
  bool bEnded = false;
  // t is declared outside the loop because its value is used afterwards: it leaves the loop at
  // 3008, the first step past the arming time.
  uint32_t t = 0;
  for (; t <= 2992; t += 16) {
    bEnded = m_pMine->RunSimulation(t);
    ASSERT_FALSE(bEnded) << t;
  }
  EXPECT_NE(m_World.m_Log.find("objects; hazards; "), std::string::npos);
  EXPECT_TRUE(m_pMine->RunSimulation(t));
  // The simulated flight ends because the mine lies armed and still, so the result is at rest and
  // not detonated.
  EXPECT_EQ(m_pMine->m_eShotResult, Round::kResultAtRest);
  EXPECT_EQ(m_pMan->GetCurrentActiveRound(), nullptr);
}

TEST_F(RuvaMineRoundTest, TheLuckyTrailRunsOnlyForALiveMineAndStopsWithANewLaunch) {
  LaunchStill();
  m_pMine->StartLuckTrail(true);
  EXPECT_TRUE(m_pMine->m_uRoundFlags & RuvaMineRound::kLuckyTrail);
  m_pMine->StartLuckTrail(false);
  EXPECT_FALSE(m_pMine->m_uRoundFlags & RuvaMineRound::kLuckyTrail);
  m_pMine->StartLuckTrail(true);
  LaunchStill();
  EXPECT_FALSE(m_pMine->m_uRoundFlags & RuvaMineRound::kLuckyTrail);
  // The flag is set without a new launch, so the refusal below comes from StartLuckTrail looking
  // at it.
  m_pMine->m_uRoundFlags |= Round::kSimulation;
  m_pMine->StartLuckTrail(true);
  EXPECT_FALSE(m_pMine->m_uRoundFlags & RuvaMineRound::kLuckyTrail);
  m_pMine->AbortSimulation();
}

TEST_F(RuvaMineRoundTest, TheSnapshotBlockRoundTripsAndRefusesAnUnknownState) {
  LaunchStill(XVector3{50.0f, 40.0f, 0.0f}, 700);
  // The last step is 3008 ms after the launch at 700, so the block is taken from an armed mine.
  Run(700, 3708);
  const std::vector<uint8_t> bytes = Snapshot();
  ASSERT_EQ(bytes.size(), 241u);
  uint32_t word = 0;
  // The values are copied out because the bytes carry no alignment promise for wider types. The
  // checks fix three places in the block: state at 0, launch time at 8, fuse at 28.
  std::memcpy(&word, &bytes[0], 4);
  EXPECT_EQ(word, (uint32_t)RuvaMineRound::kArmed);
  std::memcpy(&word, &bytes[8], 4);
  EXPECT_EQ(word, 700u);
  float fuse = 0.0f;
  std::memcpy(&fuse, &bytes[28], 4);
  EXPECT_EQ(fuse, 2.0f);

  // A second mine starts inactive, so the armed state and the launch time of 700 found in it can
  // only come from the block.
  ZymPtr<RuvaMineRound> pOther = ZymCreate<RuvaMineRound>();
  pOther->Initialize();
  {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
    EXPECT_EQ(pOther->RestoreFrom(in), 241u);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(pOther->GetMineState(), RuvaMineRound::kArmed);
  EXPECT_EQ(pOther->GetLaunchTime(), 700u);
  std::vector<uint8_t> bad = bytes;
  // This changes the low byte of the state word and turns it into 7, which is no known state. The
  // rest of the block stays valid.
  bad[0] = 7;
  golftest::Quiet([&] {
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), true);
    pOther->RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed());
  });
  // The refused value was not stored: the mine still has the state from the good block.
  EXPECT_EQ(pOther->GetMineState(), RuvaMineRound::kArmed);
  pOther->CleanUp();
}

}  // namespace
