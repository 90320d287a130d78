// The walking animals: the sheep (its cliff jumps, its own generator's
// turns on steep climbs, identical in two runs and after a restore, the
// super sheep's flight and what ends it, drowning), the buffalo (its hits
// and the gap between them, its recoil, drowning) and the ferret (its crawl
// over a wall and under a ledge, its triggers), and the three snapshot
// records with the restores they refuse.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "BattleWorldTestSupport.h"
#include "XApp/SSRandom.h"
#include "battle/BuffaloRound.h"
#include "battle/FerretRound.h"
#include "battle/SheepRound.h"
#include "core/GameOptions.h"
#include "golf/SimulationData.h"
#include "golf/Weapon.h"
#include "turns/api/TurnsFallback.h"

namespace {

using battleworld::Block;

class BeastRoundsTest : public battleworld::BattleWorld {
 protected:
  template <class T>
  T* Single(int32_t weapon) {
    Round* p = m_pWeapons->GetSingleRound(weapon);
    return p && p->GetClass()->IsA(&T::c_class) ? static_cast<T*>(p) : nullptr;
  }
  FerretRound* Ferret(uint32_t i) {
    TaskObject* p = m_pWeapons->GetPoolObject(WeaponMan::kPoolFerrets, i);
    return p && p->GetClass()->IsA(&FerretRound::c_class) ? static_cast<FerretRound*>(p) : nullptr;
  }
  // The held weapon faces the side (1: toward +x) when the round is reset.
  void Launch(Round* p, const XVector3& at, uint32_t facing) {
    if (Weapon* pHeld = m_pWeapons->GetWeapon()) pHeld->SetFacing(facing);
    XVector3 start = at;
    vistest::Logged([&] { p->ResetRound(m_uTime, start, false, false); });
  }
  void Step(Round* p) {
    m_uTime += 16;
    if (m_pTaskMan) m_pTaskMan->m_uGameClock = m_uTime;
    vistest::Logged([&] { p->LogicUpdate(m_uTime); });
  }
  // Land over the pixel rectangle (rows counted from the top).
  void Fill(int32_t x0, int32_t row0, int32_t x1, int32_t row1) {
    BaseLandscape& land = m_pLand->GetLandscape();
    for (int32_t row = row0; row <= row1; ++row)
      for (int32_t x = x0; x <= x1; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
  }
  float X(int32_t column) const { return m_pLand->GetLandscape().PixelToWorldX(column); }
  float Y(int32_t row) const { return m_pLand->GetLandscape().PixelToWorldY(row); }
  // Where a walker stands on the ground at x.
  XVector3 OnGround(float x) const { return XVector3{x, GroundTop() + 1.001f * kUnit, 0.0f}; }
  // The point a sheep or buffalo is fired from to stand on the ground at x:
  // they start 3.5 below the point given.
  XVector3 FiredOnGround(float x) const { return XVector3{x, GroundTop() + 1.001f * kUnit + 3.5f, 0.0f}; }

  uint32_t m_uTime = 50000;
};

// The first float a fresh generator of the seed gives.
float FirstSheepFloat(uint32_t seed) {
  XRandom r;
  r.CreateState(seed);
  return (float)(r.GetRandU() & 0x00FFFFFEu) / 16777215.0f;
}

// A seed whose first float falls in [lo, hi).
uint32_t SeedInBand(float lo, float hi) {
  for (uint32_t seed = 1; seed < 10000; ++seed) {
    const float f = FirstSheepFloat(seed);
    if (f >= lo && f < hi) return seed;
  }
  return 0;
}

struct Trace {
  float x, y;
  int32_t direction, state;
  bool operator==(const Trace& o) const { return x == o.x && y == o.y && direction == o.direction && state == o.state; }
};

// ---- Sheep ------------------------------------------------------------------------

TEST_F(BeastRoundsTest, ASheepReachingTheCliffEdgeJumpsOffItWithoutStopping) {
  SheepRound* p = Single<SheepRound>(SheepRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  const float edge = X(kGroundColumns);
  Launch(p, XVector3{edge - 40.0f, GroundTop() + 3.5f, 0.0f}, 1);
  float lastX = p->GetPosition().x;
  bool bWalked = false;
  for (int i = 0; i < 200 && p->IsInFlight(); ++i) {
    const int32_t before = p->m_iState;
    Step(p);
    if (before == SheepRound::kStateWalking && p->m_iState == SheepRound::kStateWalking) {
      bWalked = true;
      // Walking never stands still on the way to the edge.
      EXPECT_GT(p->GetPosition().x, lastX) << "step " << i;
    }
    if (bWalked && p->m_iState == SheepRound::kStateJumping) break;
    lastX = p->GetPosition().x;
  }
  ASSERT_TRUE(bWalked);
  ASSERT_TRUE(p->IsInFlight());
  // It leaps at the edge, once its last ground probe has left the land,
  // on and up.
  ASSERT_EQ(p->m_iState, SheepRound::kStateJumping);
  EXPECT_GE(p->GetPosition().x, edge);
  EXPECT_LE(p->GetPosition().x, edge + 2.0f);
  EXPECT_GT(p->GetVelocity().x, 0.0f);
  EXPECT_GT(p->GetVelocity().y, 0.0f);
  for (int i = 0; i < 10; ++i) Step(p);
  EXPECT_GT(p->GetPosition().x, edge + 3.0f);
  EXPECT_GT(p->GetPosition().y, GroundTop());
}

// A sheep one step short of a step 5 units high (more than the 4 it may
// climb): its own generator's first float turns it round (>= 0.75), makes
// it jump (0.25 to 0.75) or leaves it where it was (< 0.25). The logic
// stream is never drawn.
TEST_F(BeastRoundsTest, AClimbOverFourUnitsTurnsJumpsOrWaitsByTheSheepsOwnGenerator) {
  SheepRound* p = Single<SheepRound>(SheepRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  const int32_t wall = 150;
  Fill(wall, kGroundRow - 21, wall + 20, kGroundRow - 1);
  struct Case {
    float lo, hi;
    bool bTurn, bJump;
  };
  const Case cases[] = {{0.75f, 1.0f, true, false}, {0.25f, 0.75f, false, true}, {0.0f, 0.25f, false, false}};
  for (const Case& c : cases) {
    const uint32_t seed = SeedInBand(c.lo, c.hi);
    ASSERT_NE(seed, 0u);
    Launch(p, XVector3{0.0f, 30.0f, 0.0f}, 1);
    p->m_uSheepFlags &= ~(SheepRound::kJumpNext | SheepRound::kNearStart);
    p->m_iState = SheepRound::kStateWalking;
    const XVector3 at = OnGround(X(wall) - 1.5f - 0.2f);
    p->SetPosition(at, true);
    p->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
    p->SetRandSeed(seed);
    const XRandom::State_t logic = XApp::SSRGetLogicalState();
    p->MoveSheep();
    SCOPED_TRACE(c.lo);
    EXPECT_EQ(p->GetPosition().x, at.x);
    EXPECT_EQ(p->GetPosition().y, at.y);
    EXPECT_EQ(p->m_iDirection, c.bTurn ? 0 : 1);
    EXPECT_EQ(p->m_iState, c.bJump ? SheepRound::kStateJumping : SheepRound::kStateWalking);
    if (c.bJump) {
      EXPECT_EQ(p->GetVelocity().x, 30.0f);
      EXPECT_EQ(p->GetVelocity().y, 80.0f);
    }
    EXPECT_EQ(std::memcmp(&logic, &XApp::SSRGetLogicalState(), sizeof(logic)), 0);
    p->DeactivateRound(Round::kResultBattleEnded);
  }
}

// Walking into a walled pit in which it bumps, turns and jumps at random:
// a second run from the same seed, and a run restored from a record taken
// on the way, walk step for step the same.
TEST_F(BeastRoundsTest, TheSheepsRandomWalkIsTheSameInTwoRunsAndAfterARestore) {
  SheepRound* p = Single<SheepRound>(SheepRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  Fill(100, kGroundRow - 125, 110, kGroundRow - 1);
  Fill(175, kGroundRow - 125, 185, kGroundRow - 1);
  Fill(111, kGroundRow - 8, 120, kGroundRow - 1);
  constexpr int kSteps = 300, kRecordAt = 120;
  std::vector<uint8_t> record;
  uint32_t recordTime = 0;
  auto run = [&](bool bRecord) {
    std::vector<Trace> trace;
    m_uTime = 50000;
    p->SetRandSeed(77);
    Launch(p, XVector3{X(140), GroundTop() + 3.5f, 0.0f}, 1);
    for (int i = 0; i < kSteps && p->IsInFlight(); ++i) {
      Step(p);
      trace.push_back({p->GetPosition().x, p->GetPosition().y, p->m_iDirection, p->m_iState});
      if (bRecord && i == kRecordAt) {
        record = battleworld::Snapshot(*p);
        recordTime = m_uTime;
      }
    }
    return trace;
  };
  const XRandom::State_t seeded = [&] {
    p->SetRandSeed(77);
    return p->m_Random.GetState();
  }();
  const std::vector<Trace> first = run(true);
  ASSERT_EQ(first.size(), (size_t)kSteps);
  // The walk drew from the sheep's generator and turned at least once.
  EXPECT_NE(std::memcmp(&seeded, &p->m_Random.GetState(), sizeof(seeded)), 0);
  bool bTurned = false;
  for (const Trace& t : first) bTurned = bTurned || t.direction == 0;
  EXPECT_TRUE(bTurned);
  const std::vector<Trace> second = run(false);
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_TRUE(first[i] == second[i]) << "step " << i;

  ASSERT_TRUE(battleworld::Restore(*p, record));
  m_uTime = recordTime;
  for (size_t i = kRecordAt + 1; i < first.size(); ++i) {
    Step(p);
    const Trace t = {p->GetPosition().x, p->GetPosition().y, p->m_iDirection, p->m_iState};
    ASSERT_TRUE(t == first[i]) << "step " << i;
  }
}

// A super sheep flying up at a ceiling of land or at a mine's body ends in
// an explosion where it meets it; a crate it touches leaves it flying on
// at its speed from before the contact.
TEST_F(BeastRoundsTest, AFlyingSuperSheepExplodesOnLandOrABodyButNotOnACrate) {
  SheepRound* p = Single<SheepRound>(SheepRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  Fill(300, 80, 340, 90);
  auto takeOff = [&] {
    Launch(p, XVector3{X(320), Y(150) + 3.5f, 0.0f}, 1);
    p->SetSuper(true);
    p->m_uSheepFlags &= ~SheepRound::kJumpNext;
    p->StartSuperSheepMode();
  };
  struct Case {
    const char* pName;
    uint32_t blockClass;
    float stopBelow;
  };
  const float blockY = Y(120);
  const Case cases[] = {{"land", 0, Y(90)}, {"mine", CollisionMan::kClassMine, blockY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    m_World.m_Explosions.clear();
    Block block;
    if (c.blockClass) {
      block.Place(c.blockClass, XVector3{X(320), blockY, 0.0f});
      // The body meets rounds.
      block.EnableCollisions(CollisionMan::kClassRound);
    }
    takeOff();
    ASSERT_EQ(p->m_iState, SheepRound::kStateFlying);
    float highest = p->GetPosition().y;
    for (int i = 0; i < 60 && p->IsInFlight(); ++i) {
      Step(p);
      if (p->IsInFlight()) highest = std::max(highest, p->GetPosition().y);
    }
    EXPECT_FALSE(p->IsInFlight());
    ASSERT_EQ(m_World.m_Explosions.size(), 1u);
    // The sheep's top (5.5 above its feet) reaches what it meets.
    EXPECT_LT(highest, c.stopBelow - 3.0f);
    if (c.blockClass) block.CleanUp();
  }

  m_World.m_Explosions.clear();
  takeOff();
  Step(p);
  Block crate;
  crate.Place(CollisionMan::kClassCrate, p->GetPosition());
  const XVector3 before = {1.0f, 99.0f, 0.0f}, down = {0.0f, -1.0f, 0.0f};
  p->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  p->CollisionEvent(&crate, before, down, nullptr);
  EXPECT_TRUE(p->IsInFlight());
  EXPECT_EQ(p->m_iState, SheepRound::kStateFlying);
  EXPECT_EQ(p->GetVelocity().x, before.x);
  EXPECT_EQ(p->GetVelocity().y, before.y);
  EXPECT_TRUE(m_World.m_Explosions.empty());
  crate.CleanUp();
  p->DeactivateRound(Round::kResultBattleEnded);
}

// The fire button: a super sheep takes off (under a roof too, for a human),
// ends its flight with the second press and detonates with the third; a
// plain sheep detonates at the first.
TEST_F(BeastRoundsTest, TheFireButtonLaunchesEndsAndDetonatesASuperSheep) {
  SheepRound* p = Single<SheepRound>(SheepRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  Fill(0, 100, 255, 110);
  Launch(p, FiredOnGround(30.0f), 1);
  p->SetSuper(true);
  Step(p);
  p->HandleFireButton(false);
  EXPECT_NE(p->m_iState, SheepRound::kStateFlying);
  p->HandleFireButton(true);
  EXPECT_EQ(p->m_iState, SheepRound::kStateFlying);
  EXPECT_FLOAT_EQ(p->m_fHeading, -SheepRound::kPi / 2.0f);
  Step(p);
  EXPECT_NEAR(p->GetVelocity().y, 100.0f, 1e-3f);
  p->HandleFireButton(true);
  EXPECT_EQ(p->m_iState, SheepRound::kStateFalling);
  EXPECT_TRUE(p->IsInFlight());
  EXPECT_TRUE(m_World.m_Explosions.empty());
  p->HandleFireButton(true);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);

  Launch(p, FiredOnGround(30.0f), 1);
  p->SetSuper(false);
  Step(p);
  p->HandleFireButton(true);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(m_World.m_Explosions.size(), 2u);
}

class AITeams : public TurnsFallback {
 public:
  bool IsAITeam(uint32_t) override { return true; }
};

// The computer player launches its super sheep only under open sky.
TEST_F(BeastRoundsTest, TheComputerWaitsForOpenSkyBeforeLaunchingItsSuperSheep) {
  AITeams ai;
  ScopedGameInterface<ITurns> useAI{g_Turns, &ai};
  SheepRound* p = Single<SheepRound>(SheepRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  Fill(0, 120, 100, 130);
  struct Case {
    float x;
    bool bLaunches;
  };
  for (const Case& c : {Case{X(50), false}, Case{X(180), true}}) {
    Launch(p, FiredOnGround(c.x), 1);
    p->SetSuper(true);
    p->m_uSheepFlags &= ~SheepRound::kJumpNext;
    p->m_iState = SheepRound::kStateWalking;
    p->AIControlSuperSheep();
    EXPECT_EQ(p->m_iState == SheepRound::kStateFlying, c.bLaunches) << c.x;
    p->DeactivateRound(Round::kResultBattleEnded);
  }
}

// A sheep in water sinks for 3 seconds and is removed without a blast; the
// fire button does not blow it up either.
TEST_F(BeastRoundsTest, ADrownedSheepNeverExplodes) {
  SheepRound* p = Single<SheepRound>(SheepRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  for (bool bPress : {false, true}) {
    m_Water.Drain();
    Launch(p, FiredOnGround(30.0f), 1);
    Step(p);
    m_Water.Flood(GroundTop() + 10.0f);
    Step(p);
    ASSERT_EQ(p->m_iState, SheepRound::kStateDrowning);
    const uint32_t drownedAt = m_uTime;
    if (bPress) p->HandleFireButton(true);
    while (p->IsInFlight() && m_uTime < drownedAt + 3200) Step(p);
    EXPECT_FALSE(p->IsInFlight());
    EXPECT_GE(m_uTime, drownedAt + (bPress ? 0u : 3000u));
    EXPECT_TRUE(m_World.m_Explosions.empty());
  }
  m_Water.Drain();
}

// The computer player's trial of a plain sheep with no creature near: it
// walks between two walls, nothing is shown or blown up in the game, and it ends after 5000 ms
// of simulated time.
TEST_F(BeastRoundsTest, ASimulatedSheepEndsAfterFiveSecondsWithoutTouchingTheGame) {
  SheepRound* p = Single<SheepRound>(SheepRound::kWeaponId);
  ASSERT_NE(p, nullptr);
  // Walled in, so that it walks on until the trial's time is up.
  Fill(100, kGroundRow - 125, 110, kGroundRow - 1);
  Fill(175, kGroundRow - 125, 185, kGroundRow - 1);
  SimulationData sim;
  const uint32_t start = m_uTime;
  Launch(p, FiredOnGround(X(140)), 1);
  p->m_uRoundFlags |= Round::kSimulation;
  p->SetSimulationData(&sim, "test");
  bool bFinished = false;
  while (!bFinished && m_uTime < start + 6000) {
    m_uTime += 16;
    bFinished = p->RunSimulation(m_uTime);
  }
  EXPECT_TRUE(bFinished);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_GE(m_uTime, start + SheepRound::kSimulationTime);
  EXPECT_LE(m_uTime, start + SheepRound::kSimulationTime + 16);
  EXPECT_TRUE(m_World.m_Explosions.empty());
}

// ---- Buffalo ----------------------------------------------------------------------

class BuffaloTest : public BeastRoundsTest {
 protected:
  // A wall 12 units high from column kWall rightwards.
  static constexpr int32_t kWall = 150;
  void SetUp() override {
    BeastRoundsTest::SetUp();
    Fill(kWall, kGroundRow - 50, kWall + 30, kGroundRow - 1);
    m_pBuffalo = Single<BuffaloRound>(BuffaloRound::kWeaponId);
    ASSERT_NE(m_pBuffalo, nullptr);
    Launch(m_pBuffalo, FiredOnGround(X(kWall) - 20.0f), 1);
    m_pBuffalo->m_uBuffaloFlags &= ~BuffaloRound::kNearStart;
  }
  // Stood running just short of the wall; steps until the next explosion
  // (or 20 steps); whether one came.
  bool ChargeOnce() {
    m_pBuffalo->SetPosition(OnGround(X(kWall) - 2.0f), true);
    m_pBuffalo->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
    m_pBuffalo->m_iState = BuffaloRound::kStateRunning;
    const size_t before = m_World.m_Explosions.size();
    for (int i = 0; i < 20 && m_pBuffalo->IsInFlight(); ++i) {
      Step(m_pBuffalo);
      if (m_World.m_Explosions.size() > before) return true;
    }
    return false;
  }
  BuffaloRound* m_pBuffalo = nullptr;
};

TEST_F(BuffaloTest, TheBuffaloChargesAWallExplodesAndIsThrownBackAndUp) {
  BuffaloRound* p = m_pBuffalo;
  for (int i = 0; i < 200 && m_World.m_Explosions.empty(); ++i) Step(p);
  ASSERT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_TRUE(p->IsInFlight());
  EXPECT_EQ(p->m_iState, BuffaloRound::kStateFalling);
  EXPECT_EQ(p->m_iRecoilsLeft, 5);
  EXPECT_LT(p->GetVelocity().x, -40.0f);
  EXPECT_GT(p->GetVelocity().y, 20.0f);
  EXPECT_LT(p->GetPosition().x, X(kWall));
  // It lands and runs at the wall again.
  for (int i = 0; i < 400 && m_World.m_Explosions.size() < 2; ++i) Step(p);
  EXPECT_EQ(m_World.m_Explosions.size(), 2u);
}

TEST_F(BuffaloTest, TheSixthHitEndsItAndHitsWithinASecondCountOnce) {
  BuffaloRound* p = m_pBuffalo;
  for (int hit = 1; hit <= 6; ++hit) {
    SCOPED_TRACE(hit);
    ASSERT_TRUE(ChargeOnce());
    EXPECT_EQ(p->m_iRecoilsLeft, 6 - hit);
    EXPECT_EQ(p->IsInFlight(), hit < 6);
    if (hit == 6) break;
    // Charged again at once: the wall is met within the second and ignored.
    EXPECT_FALSE(ChargeOnce());
    EXPECT_EQ(p->m_iRecoilsLeft, 6 - hit);
    m_uTime += 1000;
  }
  EXPECT_EQ(m_World.m_Explosions.size(), 6u);
}

// In the computer player's trial the first hit is the buffalo's end, after
// its explosion, which only the trial's record sees.
TEST_F(BuffaloTest, InASimulationTheFirstHitEndsTheRound) {
  BuffaloRound* p = m_pBuffalo;
  SimulationData sim;
  p->m_uRoundFlags |= Round::kSimulation;
  p->SetSimulationData(&sim, "test");
  bool bFinished = false;
  for (int i = 0; i < 200 && !bFinished; ++i) {
    m_uTime += 16;
    bFinished = p->RunSimulation(m_uTime);
  }
  EXPECT_TRUE(bFinished);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_EQ(p->m_iRecoilsLeft, 5);
  EXPECT_TRUE(m_World.m_Explosions.empty());
}

TEST_F(BuffaloTest, AHitWhileAirborneDoesNothingAndPushesDoNotMoveIt) {
  BuffaloRound* p = m_pBuffalo;
  p->m_iState = BuffaloRound::kStateFalling;
  Block body;
  body.Place(CollisionMan::kClassMine, p->GetPosition());
  const XVector3 still = {0.0f, 0.0f, 0.0f}, up = {0.0f, 1.0f, 0.0f};
  p->CollisionEvent(&body, still, up, nullptr);
  p->CollisionEvent(nullptr, still, up, nullptr);
  p->RecoilBuffalo();
  EXPECT_TRUE(m_World.m_Explosions.empty());
  EXPECT_EQ(p->m_iRecoilsLeft, 6);
  p->SetVelocity(still, true);
  p->ApplyImpulse(XVector3{500.0f, 500.0f, 0.0f});
  EXPECT_EQ(p->GetVelocity().x, 0.0f);
  EXPECT_EQ(p->GetVelocity().y, 0.0f);
  body.CleanUp();
}

TEST_F(BuffaloTest, ADrowningBuffaloEndsWithoutAnExplosion) {
  BuffaloRound* p = m_pBuffalo;
  Step(p);
  m_Water.Flood(GroundTop() + 10.0f);
  Step(p);
  ASSERT_EQ(p->m_iState, BuffaloRound::kStateDrowning);
  const uint32_t drownedAt = m_uTime;
  while (p->IsInFlight() && m_uTime < drownedAt + 3200) Step(p);
  EXPECT_FALSE(p->IsInFlight());
  EXPECT_GE(m_uTime, drownedAt + 3000u);
  EXPECT_TRUE(m_World.m_Explosions.empty());
  m_Water.Drain();
}

// ---- Ferret -----------------------------------------------------------------------

class FerretTest : public BeastRoundsTest {
 protected:
  void SetUp() override {
    BeastRoundsTest::SetUp();
    m_uSavedRate = GameOptions::GetFerretMoveRate();
    m_pFerret = Ferret(0);
    ASSERT_NE(m_pFerret, nullptr);
  }
  void TearDown() override {
    GameOptions::SetFerretMoveRate(m_uSavedRate);
    BeastRoundsTest::TearDown();
  }
  FerretRound* m_pFerret = nullptr;
  uint32_t m_uSavedRate = 0;
};

// A mushroom of land: a pillar 10 units high under a cap that reaches 4
// units out on both sides. Crawling rightwards the ferret climbs the
// pillar, crosses the cap's underside upside down, goes over the top,
// under the far side and down to the floor beyond.
TEST_F(FerretTest, AFerretClimbsAWallCrossesUnderALedgeAndComesDown) {
  GameOptions::SetFerretMoveRate(20);
  const int32_t pillarL = 120, pillarR = 135, capL = 103, capR = 152;
  const int32_t capBottom = kGroundRow - 43, capTop = kGroundRow - 55;
  Fill(pillarL, capBottom, pillarR, kGroundRow - 1);
  Fill(capL, capTop, capR, capBottom);
  FerretRound* p = m_pFerret;
  Launch(p, XVector3{X(pillarL) - 5.0f, GroundTop() + 2.0f, 0.0f}, 1);
  bool bUnderLeft = false, bOverTop = false, bUnderRight = false, bDown = false;
  for (int i = 0; i < 300 && p->IsInFlight() && !bDown; ++i) {
    Step(p);
    const XVector3& q = p->GetPosition();
    // Upside down on the cap's lowest pixel row.
    const bool bUnder = std::fabs(q.y - Y(capBottom)) < 0.5f;
    bUnderLeft = bUnderLeft || (bUnder && q.x < X(pillarL) - 1.0f);
    bOverTop = bOverTop || q.y >= Y(capTop);
    bUnderRight = bUnderRight || (bUnderLeft && bOverTop && bUnder && q.x > X(pillarR) + 1.0f);
    bDown = bUnderRight && q.x > X(capR) + 1.0f && q.y < GroundTop() + 1.0f;
  }
  EXPECT_TRUE(bUnderLeft);
  EXPECT_TRUE(bOverTop);
  EXPECT_TRUE(bUnderRight);
  EXPECT_TRUE(bDown);
  EXPECT_TRUE(p->IsInFlight());
  EXPECT_EQ(p->m_iState, FerretRound::kStateCrawling);
}

// With a move rate of 0 the landed ferret stays put; the current creature
// next to it does not set it off, another one 2 units away does, one 4
// units away does not.
TEST_F(FerretTest, AStandingFerretExplodesWhenAnotherCreatureComesWithinThreeUnits) {
  GameOptions::SetFerretMoveRate(0);
  struct Case {
    float dx;
    bool bCurrent, bExplodes;
  };
  // The sphere check counts a creature whose circle reaches within 3 units.
  const Case cases[] = {{1.0f, true, false}, {-1.0f, false, false}, {2.0f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    FerretRound* p = m_pFerret;
    m_World.m_Explosions.clear();
    const float x = 30.0f;
    Launch(p, XVector3{x, GroundTop() + 1.0f, 0.0f}, 1);
    for (int i = 0; i < 30 && p->m_iState != FerretRound::kStateCrawling; ++i) Step(p);
    ASSERT_EQ(p->m_iState, FerretRound::kStateCrawling);
    const XVector3 landed = p->GetPosition();
    for (int i = 0; i < 5; ++i) Step(p);
    EXPECT_EQ(p->GetPosition().x, landed.x);
    EXPECT_EQ(p->GetPosition().y, landed.y);
    Plob* pPlob = Standing(landed.x + 40.0f, Plob::Idle);
    ASSERT_NE(pPlob, nullptr);
    const CollisionVolume* pVolume = pPlob->GetCollisionVolume();
    ASSERT_NE(pVolume, nullptr);
    const float dx = c.dx > 0.0f ? c.dx : 3.0f + pVolume->m_fRadius + 1.0f;
    pPlob->SetPosition(landed.x + dx, StandingY(), true);
    if (c.bCurrent) m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(pPlob));
    for (int i = 0; i < 3; ++i) Step(p);
    EXPECT_EQ(m_World.m_Explosions.size(), c.bExplodes ? 1u : 0u);
    EXPECT_EQ(p->IsInFlight(), !c.bExplodes);
    if (p->IsInFlight()) p->DeactivateRound(Round::kResultBattleEnded);
    pPlob->SetActive(false);
    pPlob->SetPosition(-500.0f, -500.0f, true);
  }
}

// The weapon manager keeps three ferrets: with all three out, pressing fire
// leaves the weapon ready, fires nothing and spends nothing; with one back
// in the pool the press goes on to charging.
TEST_F(FerretTest, FiringWhileAllThreeFerretsAreOutIsRefusedBeforeAnythingIsSpent) {
  Weapon* w = m_pWeapons->GetWeapon();
  ASSERT_NE(w, nullptr);
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_NE(Ferret(i), nullptr);
    Launch(Ferret(i), InTheAir(), 1);
  }
  EXPECT_EQ(m_pWeapons->GetFerretRound(), nullptr);
  vistest::Logged([&] { w->ResetWeapon(FerretRound::kWeaponId); });
  ASSERT_EQ(w->GetState(), Weapon::Ready);
  const int32_t bursts = w->GetBurstsLeft();
  w->HandleFireButton(true);
  m_uTime += 16;
  const std::string log = vistest::Logged([&] { w->LogicUpdate(m_uTime); });
  EXPECT_NE(log.find("ferrets are out"), std::string::npos) << log;
  EXPECT_EQ(w->GetState(), Weapon::Ready);
  EXPECT_FALSE(w->IsFireHeld());
  EXPECT_EQ(w->GetBurstsLeft(), bursts);
  EXPECT_EQ(w->GetRoundsInFlight(), 0);
  EXPECT_FALSE(m_pWeapons->IsWeaponFired());

  Ferret(1)->DeactivateRound(Round::kResultBattleEnded);
  w->HandleFireButton(true);
  m_uTime += 16;
  vistest::Logged([&] { w->LogicUpdate(m_uTime); });
  EXPECT_EQ(w->GetState(), Weapon::PoweringUp);
}

// ---- Records ----------------------------------------------------------------------

// Each record is byte-exact at its size, restores to the same bytes, and a
// record with a bad state, direction or other field is refused.
TEST_F(BeastRoundsTest, TheRecordsAreByteExactAndBadOnesAreRefused) {
  struct Bad {
    size_t at;
    uint32_t value;
  };
  struct Case {
    const char* pName;
    Round* pRound;
    uint32_t size;
    std::vector<Bad> bad;
  };
  const Case cases[] = {
      {"sheep",
       Single<SheepRound>(SheepRound::kWeaponId),
       305,
       {{0, 6}, {4, 2}, {28, 3}, {32, 7}, {108, 0x100}, {16, 0x7FC00000}}},
      {"buffalo", Single<BuffaloRound>(BuffaloRound::kWeaponId), 237, {{0, 4}, {4, 2}, {32, 7}, {40, 2}}},
      {"ferret", Ferret(1), 237, {{0, 4}, {4, 2}, {8, 8}, {12, 11}, {40, 1}, {36, 0x40000000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    ASSERT_NE(c.pRound, nullptr);
    Launch(c.pRound, FiredOnGround(30.0f), 1);
    for (int i = 0; i < 10; ++i) Step(c.pRound);
    EXPECT_EQ(c.pRound->GetDataSize(), c.size);
    const std::vector<uint8_t> bytes = battleworld::Snapshot(*c.pRound);
    ASSERT_EQ(bytes.size(), (size_t)c.size);
    ASSERT_TRUE(battleworld::Restore(*c.pRound, bytes));
    EXPECT_EQ(battleworld::Snapshot(*c.pRound), bytes);
    for (const Bad& b : c.bad) {
      std::vector<uint8_t> broken = bytes;
      battleworld::PutU32At(broken, b.at, b.value);
      EXPECT_FALSE(battleworld::Restore(*c.pRound, broken)) << "offset " << b.at;
      EXPECT_EQ(battleworld::Snapshot(*c.pRound), bytes) << "offset " << b.at;
    }
    EXPECT_FALSE(battleworld::Restore(*c.pRound, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)));
    c.pRound->DeactivateRound(Round::kResultBattleEnded);
  }
}

// A crawling ferret's hop chance moves a step at a time while it is short of
// its bounds, so the float sums may leave it up to a step past either: its
// own record then restores; a value further out is refused.
TEST_F(BeastRoundsTest, AFerretsRecordWithItsHopChanceAStepPastABoundRestores) {
  FerretRound* p = Ferret(1);
  ASSERT_NE(p, nullptr);
  Launch(p, FiredOnGround(30.0f), 1);
  for (int i = 0; i < 10; ++i) Step(p);
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*p);
  auto withHop = [&](float hop) {
    std::vector<uint8_t> record = bytes;
    uint32_t word = 0;
    std::memcpy(&word, &hop, 4);
    battleworld::PutU32At(record, 36, word);
    return record;
  };
  // Stepping down from 0 by 0.005 in floats stops just short of -0.05 and
  // takes one step more.
  float low = 0.0f;
  while (low > FerretRound::kMinHopChance) low -= FerretRound::kHopChanceStep;
  float high = FerretRound::kMinHopChance;
  while (high < FerretRound::kMaxHopChance) high += FerretRound::kHopChanceStep;
  for (float hop : {low, high}) {
    const std::vector<uint8_t> record = withHop(hop);
    EXPECT_TRUE(battleworld::Restore(*p, record)) << hop;
    EXPECT_EQ(battleworld::Snapshot(*p), record) << hop;
  }
  for (float hop : {FerretRound::kMinHopChance - 3 * FerretRound::kHopChanceStep,
                    FerretRound::kMaxHopChance + 3 * FerretRound::kHopChanceStep})
    EXPECT_FALSE(battleworld::Restore(*p, withHop(hop))) << hop;
  p->DeactivateRound(Round::kResultBattleEnded);
}

}  // namespace
