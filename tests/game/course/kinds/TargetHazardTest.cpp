// The skill-shot targets: a bat's lives through its loop clips down into
// the water, and in multiplayer golf never below one; hits counted at most
// once every 500 ms; the bronze, silver and gold notifications of a turn's
// first, second and later hits; a still TNT barrel of value 1; balloons
// that pop only for the real ball outside the hot seat; the safety zone;
// and the 245-byte record with what a restore refuses and a restore that
// gives back the saved bytes without a draw from the logic stream.
#include <cmath>

#include "CourseKindsTestSupport.h"
#include "backdrop/WaterMan.h"
#include "course/TargetHazard.h"
#include "visuals/BaseMesh.h"

namespace targethazardtest {

using coursekinds::KindsFixture;

// Place and home of a target unless a test gives another x, and the hit radius passed to each one.
constexpr float kAtX = 100.0f, kAtY = 80.0f, kRadius = 6.0f;

// Makes targets on demand and steps them together with their meshes, since several state changes
// wait for a clip. Strike is the usual way in: it steps, hits and steps again, so the target's
// clock stands 16 ms after the strike when the test looks at it.
class TargetHazardTest : public KindsFixture {
 protected:
  void SetUp() override {
    KindsFixture::SetUp();
    // The meshes and clips are loaded before a target is made, and the tests find clips by these
    // names. The lengths are in seconds; the 0.5 of Explode sets the times in the popped balloon's
    // test.
    LoadMesh("BatHazard", {{"Loop", 1.0f}, {"Loop1", 0.6f}, {"Loop2", 0.8f}, {"Dead", 1.0f}});
    LoadMesh("BalloonHazard", {{"Loop", 2.0f}, {"Explode", 0.5f}});
    LoadMesh("TNTHazard", {{"Loop", 2.0f}});
    LoadMesh("BatGuano", {{"Go", 1.0f}});
    LoadMesh("Pop", {{"Go", 1.0f}});
    LoadMesh("MineBoom", {{"Go", 1.0f}});
  }
  void TearDown() override {
    // Targets go before the base fixture takes down the world they were made in.
    for (ZymPtr<TargetHazard>& p : m_Made) p->CleanUp();
    m_Made.clear();
    KindsFixture::TearDown();
  }
  // Sub-type, radius and value must be known before Initialize. For a bat the value is its number
  // of lives, and 0 gives three. m_Made keeps the target alive, so the reference holds until
  // TearDown.
  TargetHazard& Make(uint32_t subType, uint32_t value = 0, float x = kAtX) {
    ZymPtr<TargetHazard> p = ZymCreate<TargetHazard>();
    p->SetupTargetHazard(subType, kRadius, value);
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(x, kAtY, true);
    p->SetHome(XVector3{x, kAtY, 0.0f});
    p->SetTotalRange(20.0f);
    m_Made.push_back(p);
    return *p;
  }
  // One step of the target and its meshes, as the task tree runs them.
  void Step(TargetHazard& t, uint32_t time) {
    golftest::Quiet([&] {
      t.LogicUpdate(time);
      // The meshes follow the target, so a clip it has just started is advanced in the same step.
      // Either mesh may be missing.
      if (BaseMesh* p = t.GetMesh()) p->LogicUpdate(time);
      if (BaseMesh* p = t.GetHitTextMesh()) p->LogicUpdate(time);
    });
  }
  // The ball strikes the target at the time (the target's step first, so
  // that it knows the time). The ball keeps clear of the target's box, so
  // that only the strikes given here reach it.
  void Strike(TargetHazard& t, uint32_t time) {
    Step(t, time);
    BallAt(XVector3{t.GetHome().x - 30.0f, kAtY, 0.0f});
    m_pBall->SetVelocity(XVector3{30.0f, 5.0f, 0.0f}, false);
    golftest::Quiet([&] { t.CollisionEvent(m_pBall.Get(), XVector3{}, XVector3{}, nullptr); });
    // The step after the hit lets its results show, such as a barrel leaving play, and leaves the
    // clock at time + 16.
    Step(t, time + 16);
  }
  // The notifications reduced to their kinds, in the order they were given, so that a test can
  // compare the whole sequence.
  std::vector<uint32_t> NotificationKinds() {
    std::vector<uint32_t> kinds;
    for (const RuvaScoringMan::sNotification& n : Notifications()) kinds.push_back((uint32_t)n.m_eKind);
    return kinds;
  }
  std::vector<ZymPtr<TargetHazard>> m_Made;
};

TEST_F(TargetHazardTest, ABatOfValueZeroTakesThreeHitsThroughItsLoopsIntoTheWater) {
  TargetHazard& bat = Make(TargetHazard::kBat, 0);
  BaseMesh* pMesh = bat.GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh);
  EXPECT_EQ(bat.GetLives(), 3);
  EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID("Loop"));
  struct Expect {
    int32_t lives;
    const char* pClip;
    uint32_t state;
  };
  // The loop clip follows the lives left: Loop with three, Loop2 with two, Loop1 with one, then
  // Dead.
  const Expect after[] = {
      {2, "Loop2", TargetHazard::kIdle}, {1, "Loop1", TargetHazard::kIdle}, {0, "Dead", TargetHazard::kDead}};
  uint32_t t = 1000;
  for (const Expect& e : after) {
    Strike(bat, t);
    EXPECT_EQ(bat.GetLives(), e.lives) << e.pClip;
    EXPECT_EQ(bat.GetState(), e.state) << e.pClip;
    EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID(e.pClip)) << e.pClip;
    EXPECT_TRUE(bat.IsHit());
    // A second between strikes keeps each one clear of the 500 ms in which further hits are
    // ignored.
    t += 1000;
  }
  // Knocked down: it falls under gravity, its box meets nothing, and the
  // water takes it once it is within 8 units of the surface.
  EXPECT_EQ(bat.m_fGravityFactor, 1.0f);
  EXPECT_EQ(bat.GetCollisionMask(), 0u);
  ZymPtr<WaterMan> pWater = ZymCreate<WaterMan>();
  golftest::Quiet([&] { pWater->SetWaterLevel(kAtY - 20.0f); });
  // The surface is at 60. The bat has begun to fall since the last strike, so it is put back to
  // 80, 20 units above the water, and then to 67.5, which is 7.5 above and inside the limit of 8.
  bat.SetPosition(kAtX, kAtY, true);
  Step(bat, t);
  EXPECT_EQ(bat.GetState(), TargetHazard::kDead) << "still above the water";
  bat.SetPosition(kAtX, kAtY - 12.5f, true);
  Step(bat, t + 16);
  EXPECT_EQ(bat.GetState(), TargetHazard::kDisabled);
  EXPECT_TRUE(bat.IsDisabled());
  EXPECT_EQ(bat.m_fGravityFactor, 0.0f);
  pWater = nullptr;
}

// A bat of value 2 has two lives: the first strike takes one and the other four leave the last. It
// must also keep its collision mask and get no gravity, or it would drop out of a game that still
// needs it to be hit.
TEST_F(TargetHazardTest, AMultiplayerBatNeverDrops) {
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  TargetHazard& bat = Make(TargetHazard::kBat, 2);
  for (uint32_t i = 0; i < 5; ++i) Strike(bat, 1000 + 1000 * i);
  EXPECT_EQ(bat.GetLives(), 1);
  EXPECT_EQ(bat.GetState(), TargetHazard::kIdle);
  EXPECT_FALSE(bat.IsDisabled());
  EXPECT_EQ(bat.m_fGravityFactor, 0.0f) << "it is only nudged";
  EXPECT_NE(bat.GetCollisionMask(), 0u);
}

// The strike at 1000 ends the wait at 1500. Those at 1200 and 1484 are ignored and do not prolong
// it; otherwise the strike at 1500 would be refused until 1984. Only two hits reach the lives, the
// statistic and the notifications.
TEST_F(TargetHazardTest, HitsCountOnceEvery500Milliseconds) {
  TargetHazard& bat = Make(TargetHazard::kBat, 5);
  Strike(bat, 1000);
  Strike(bat, 1200);
  Strike(bat, 1484);
  EXPECT_EQ(bat.GetLives(), 4) << "the strikes within 500 ms cost nothing";
  EXPECT_EQ(m_pStats->GetTurnStat(TargetHazard::kStatTargetHits), 1u);
  Strike(bat, 1500);
  EXPECT_EQ(bat.GetLives(), 3);
  EXPECT_EQ(m_pStats->GetTurnStat(TargetHazard::kStatTargetHits), 2u);
  EXPECT_EQ(NotificationKinds(),
            (std::vector<uint32_t>{RuvaScoringMan::kEventSheepBatBronze, RuvaScoringMan::kEventSheepBatSilver}));
}

TEST_F(TargetHazardTest, ATurnsHitsScoreBronzeSilverThenGold) {
  // Read first because the minor events are compared as a difference: the four strikes below add
  // two.
  const uint32_t minor = m_pStats->GetTurnStat(TargetHazard::kStatMinorEvents);
  // Far apart, so that a barrel's blast reaches no other target.
  TargetHazard& a = Make(TargetHazard::kTNT, 0, 100.0f);
  TargetHazard& b = Make(TargetHazard::kTNT, 0, 300.0f);
  TargetHazard& c = Make(TargetHazard::kBat, 0, 500.0f);
  TargetHazard& d = Make(TargetHazard::kBat, 0, 700.0f);
  // All four strikes come at the same time and all count, because the 500 ms wait belongs to each
  // target. The medals go by the turn's hits over all targets, barrels and bats alike, and stay at
  // gold from the third on.
  Strike(a, 1000);
  Strike(b, 1000);
  Strike(c, 1000);
  Strike(d, 1000);
  EXPECT_EQ(NotificationKinds(),
            (std::vector<uint32_t>{RuvaScoringMan::kEventSheepBatBronze, RuvaScoringMan::kEventSheepBatSilver,
                                   RuvaScoringMan::kEventSheepBatGold, RuvaScoringMan::kEventSheepBatGold}));
  EXPECT_EQ(m_pStats->GetTurnStat(TargetHazard::kStatMinorEvents), minor + 2);
  EXPECT_EQ(m_pStats->GetTurnStat(TargetHazard::kStatTargetHits), 4u);
  EXPECT_TRUE(a.IsDisabled() && b.IsDisabled()) << "a barrel goes at the step after its blast";
  a.ResetHits();
  EXPECT_FALSE(a.IsHit());
}

// Both barrels start from the same phase and take ten steps. The position is compared exactly, so
// the barrel of value 1 must not be moved at all, and it must play no clip either; the one of
// value 0 has to do both.
TEST_F(TargetHazardTest, TNTOfValueOneStaysStill) {
  for (const uint32_t value : {0u, 1u}) {
    TargetHazard& tnt = Make(TargetHazard::kTNT, value);
    BaseMesh* pMesh = tnt.GetMesh();
    ASSERT_TRUE(pMesh && pMesh->m_pMesh);
    tnt.m_fPhase = 1.0f;
    for (uint32_t t = 16; t <= 160; t += 16) Step(tnt, t);
    const bool bStill = tnt.GetPosition().x == kAtX && tnt.GetPosition().y == kAtY;
    EXPECT_EQ(bStill, value == 1) << value;
    EXPECT_EQ(pMesh->GetCurrentAnim() == BaseMesh::kNoAnim, value == 1) << value;
  }
}

TEST_F(TargetHazardTest, BalloonsPopOnlyForTheRealBallOutsideTheHotSeat) {
  struct Case {
    const char* pWhat;
    uint32_t state;
    uint32_t roundFlags;
    float dx;
    bool bPops;
  };
  // The first two rows set the limit: at 6 units, the radius itself, the balloon pops, at 6.5 it
  // does not. The last two keep the ball 1 unit away, so only the turn state or the simulation
  // flag can stop the pop.
  const Case cases[] = {
      {"ball within the radius", TurnLogic::EndingTurn, 0, kRadius, true},
      {"ball beyond the radius", TurnLogic::EndingTurn, 0, kRadius + 0.5f, false},
      {"hot seat", TurnLogic::HotSeat, 0, 1.0f, false},
      {"simulated ball", TurnLogic::EndingTurn, Round::kSimulation, 1.0f, false},
  };
  for (const Case& c : cases) {
    TargetHazard& balloon = Make(TargetHazard::kBalloon);
    balloon.m_fPhase = 0.0f;
    m_pTurns->m_eMainState = c.state;
    // Phase 0 puts the balloon 6 units right of its home.
    BallAt(XVector3{kAtX + 6.0f + c.dx, kAtY, 0.0f});
    // The flags are added once BallAt has set up the ball, and before the step in which the
    // balloon looks at it.
    m_pBall->m_uRoundFlags |= c.roundFlags;
    Step(balloon, 16);
    EXPECT_EQ(balloon.GetState() == TargetHazard::kHit, c.bPops) << c.pWhat;
  }
  // One pop over all four rows: a balloon that stays whole adds nothing to the turn's hits.
  EXPECT_EQ(m_pStats->GetTurnStat(TargetHazard::kStatTargetHits), 1u);
}

// DoExplosion is called directly, so no ball has to reach the balloon. The clip lasts 500 ms: at
// 480 the balloon must still be there, and it has to be gone before 700. The exact step in between
// is left open.
TEST_F(TargetHazardTest, APoppedBalloonIsGoneOnceItsExplodeClipHasPlayed) {
  TargetHazard& balloon = Make(TargetHazard::kBalloon);
  BallAt(XVector3{kAtX, kAtY, 0.0f});
  balloon.SetPosition(kAtX, kAtY, true);
  golftest::Quiet([&] { balloon.DoExplosion(); });
  ASSERT_EQ(balloon.GetState(), TargetHazard::kHit);
  uint32_t t = 16;
  for (; t <= 480; t += 16) {
    Step(balloon, t);
    ASSERT_EQ(balloon.GetState(), TargetHazard::kHit) << t;
  }
  for (; t < 700 && !balloon.IsDisabled(); t += 16) Step(balloon, t);
  EXPECT_TRUE(balloon.IsDisabled());
}

TEST_F(TargetHazardTest, ItsZoneIsTheTotalRangeAroundItsHome) {
  TargetHazard& t = Make(TargetHazard::kBalloon);
  // Moved to 150 while home stays at 100, so the zone ends at 120, edge included, and the target's
  // own place is safe. Walking makes no difference here, unlike for the sheep.
  t.SetPosition(kAtX + 50.0f, kAtY, true);
  for (const bool bWalk : {false, true}) {
    EXPECT_FALSE(t.IsRoundSafeHere(XVector3{kAtX + 20.0f, kAtY, 0.0f}, bWalk));
    EXPECT_TRUE(t.IsRoundSafeHere(XVector3{kAtX + 20.01f, kAtY, 0.0f}, bWalk));
    EXPECT_TRUE(t.IsRoundSafeHere(XVector3{kAtX + 50.0f, kAtY, 0.0f}, bWalk)) << "where it is now counts not";
  }
}

TEST_F(TargetHazardTest, TheRecordIsFieldByFieldAndRestoresChecked) {
  TargetHazard& bat = Make(TargetHazard::kBat, 4);
  // Strike ends with a step at 0x1010, the current time in the record, while the re-arm time
  // counts from the hit at 0x1000. The strike takes one of four lives; the value stays 4.
  Strike(bat, 0x1000);
  const std::vector<uint8_t> bytes = Record(bat);
  ASSERT_EQ(bytes.size(), 245u);
  EXPECT_EQ(WordAt(bytes, 4), 0x40C00000u) << "hit radius 6.0";
  EXPECT_EQ(WordAt(bytes, 8), 3u) << "lives";
  EXPECT_EQ(WordAt(bytes, 12), TargetHazard::kIdle) << "state";
  EXPECT_EQ(WordAt(bytes, 16), TargetHazard::kBat) << "sub-type";
  EXPECT_EQ(WordAt(bytes, 20), 1u) << "hit";
  EXPECT_EQ(WordAt(bytes, 24), 4u) << "value";
  EXPECT_EQ(WordAt(bytes, 28), 0x1010u) << "current time";
  EXPECT_EQ(WordAt(bytes, 32), 1u) << "recently hit";
  EXPECT_EQ(WordAt(bytes, 36), 0x1000u + 500u) << "re-arm time";
  EXPECT_EQ(WordAt(bytes, 40), 0u) << "hit text showing (only for the last life)";

  // Made with the same sub-type as the saved bat, since a record of another sub-type is refused.
  TargetHazard& other = Make(TargetHazard::kBat, 4);
  ASSERT_TRUE(Restore(other, bytes));
  EXPECT_EQ(Record(other), bytes);
  struct Bad {
    uint32_t at;
    uint8_t value;
    const char* pWhat;
  };
  // Single bytes of little-endian words: 0xC0 at 7 turns the radius 6.0 into -6.0, and 0 at 8
  // takes the three lives from a bat that is still idle.
  const Bad bads[] = {
      {3, 0x7F, "phase not finite"}, {7, 0xC0, "negative radius"}, {8, 0, "a standing bat with no lives"},
      {12, 4, "unknown state"},      {16, 2, "another sub-type"},  {20, 2, "hit flag"},
      {22, 1, "hit padding"},        {32, 2, "recently-hit flag"}, {40, 2, "showing flag"}};
  for (const Bad& b : bads) {
    std::vector<uint8_t> bad = bytes;
    bad[b.at] = b.value;
    // A float is infinite or not a number only when all its exponent bits are set, and the lowest
    // of them is the top bit of byte 2.
    if (b.at == 3) bad[2] = 0x80;
    EXPECT_FALSE(Restore(other, bad)) << b.pWhat;
  }
  EXPECT_EQ(Record(other), bytes) << "a refused record changes nothing";
}

// Run for each sub-type, as each has its own movement and clips. Target and mesh are saved
// separately, and both must come back byte for byte.
TEST_F(TargetHazardTest, ARestoreGivesBackTheSavedBytesWithoutADraw) {
  for (const uint32_t subType : {TargetHazard::kBalloon, TargetHazard::kBat, TargetHazard::kTNT}) {
    TargetHazard& t = Make(subType, 0);
    Step(t, 16);
    Step(t, 32);
    const std::vector<uint8_t> before = Record(t);
    const std::vector<uint8_t> mesh = Record(*t.GetMesh());
    // Taken before the restore begins, so that a draw in any of its stages would show.
    const XRandom::State_t stream = XApp::SSRGetLogicalState();
    t.PreRestoreSnapshot();
    t.GetMesh()->PreRestoreSnapshot();
    ASSERT_TRUE(Restore(t, before));
    ASSERT_TRUE(Restore(*t.GetMesh(), mesh));
    // Runs after both records are in place, and the comparisons come after it, so it may change
    // neither the target's bytes nor the mesh's.
    golftest::Quiet([&] { t.PostRestoreSnapshot(); });
    EXPECT_EQ(Record(t), before) << subType;
    EXPECT_EQ(Record(*t.GetMesh()), mesh) << subType;
    // The next number after the restore is compared with the next number from the saved state; one
    // draw in between would have moved the stream on and made them differ.
    const uint32_t next = XApp::SSRLogicalRand();
    XApp::SSRSetLogicalState(stream);
    EXPECT_EQ(next, XApp::SSRLogicalRand()) << subType << ": the restore drew from the logic stream";
  }
}

}  // namespace targethazardtest
