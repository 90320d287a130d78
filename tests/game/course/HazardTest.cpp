// The hazard base: walking without overshoot, the random wander target,
// standing on the ground, the record's angle, the change flag, the golf
// ball range test (facing, ranges, turn state, simulated balls), the
// "Hazard" activity, taking a hazard out of play and back, the path-dot
// watch's move count, and the 201-byte snapshot record with its refusals.
#include <cmath>

#include "CourseTestSupport.h"
#include "XApp/SSRandom.h"
#include "camera/PathDots.h"

namespace {

using coursetest::CourseWorld;

constexpr float kPi = 3.1415927f;

class HazardTest : public CourseWorld {
 protected:
  void SetUp() override {
    CourseWorld::SetUp();
    m_pHazard = ZymCreate<coursetest::BoxHazard>();
    golftest::Quiet([&] { m_pHazard->Initialize(); });
  }
  void TearDown() override {
    m_pHazard->CleanUp();
    m_pHazard = nullptr;
    CourseWorld::TearDown();
  }
  // The hazard at (x, y), home there, with the ranges.
  void Place(float x, float y, float total, float scan) {
    m_pHazard->SetPosition(XVector3{x, y, 0.0f}, true);
    m_pHazard->SetHome(XVector3{x, y, 0.0f});
    m_pHazard->SetTotalRange(total);
    m_pHazard->SetScanRange(scan);
  }
  ZymPtr<coursetest::BoxHazard> m_pHazard;
};

TEST_F(HazardTest, InitializeParksTheHazardWithItsFieldsCleared) {
  EXPECT_EQ(m_pHazard->GetPosition().x, Hazard::kParkedXY);
  EXPECT_EQ(m_pHazard->GetPosition().y, Hazard::kParkedXY);
  EXPECT_TRUE(m_pHazard->IsAtRest());
  EXPECT_EQ(m_pHazard->GetActivityHandle(), -1);
  EXPECT_EQ(m_pHazard->GetFacingDirection(), Hazard::kFacingLeft);
  EXPECT_EQ(m_pHazard->GetScale(), 1.0f);
  EXPECT_NE(m_pHazard->GetMesh(), nullptr);
  EXPECT_NE(m_pHazard->GetEffect(), nullptr);
  EXPECT_TRUE(m_pHazard->IsRoundSafeHere(XVector3{0.0f, 0.0f, 0.0f}, false));
}

TEST_F(HazardTest, AWalkStepNeverOvershootsItsTarget) {
  struct Case {
    float x, target, step;
    bool bReached;
    float endX;
    Hazard::eFacingDirection facing;
  };
  const Case cases[] = {
      {10.0f, 10.5f, 1.0f, true, 10.0f, Hazard::kFacingLeft},    // within a step: no move
      {10.0f, 11.0f, 1.0f, true, 10.0f, Hazard::kFacingLeft},    // exactly a step away
      {10.0f, 15.0f, 1.0f, false, 11.0f, Hazard::kFacingRight},  // walks right
      {10.0f, 4.0f, 2.5f, false, 7.5f, Hazard::kFacingLeft},     // walks left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    m_pHazard->SetFacingDirection(Hazard::kFacingLeft);
    m_pHazard->SetPosition(XVector3{c.x, 30.0f, 0.0f}, true);
    m_pHazard->SetTargetX(c.target);
    EXPECT_EQ(m_pHazard->MoveToTargetX(c.step), c.bReached);
    EXPECT_EQ(m_pHazard->GetPosition().x, c.endX);
    EXPECT_EQ(m_pHazard->GetPosition().y, 30.0f);
    EXPECT_EQ(m_pHazard->GetFacingDirection(), c.facing);
    EXPECT_EQ(m_pHazard->GetOrientation().y, c.facing == Hazard::kFacingRight ? kPi : 0.0f);
  }
}

TEST_F(HazardTest, TheWanderTargetStaysInsideTheLimitsAndLeavesACrampedSide) {
  // Wander limits home x +- (total - scan) = 100 +- 30.
  for (float x : {75.0f, 100.0f, 125.0f}) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(seed);
      XApp::SSRCreateLogicalState(seed);
      Place(100.0f, 30.0f, 40.0f, 10.0f);
      m_pHazard->SetPosition(XVector3{x, 30.0f, 0.0f}, true);
      m_pHazard->SetRandomTargetX();
      const float t = m_pHazard->GetTargetX();
      EXPECT_GE(t, 70.0f);
      EXPECT_LE(t, 130.0f);
      // With less than 8 units of room on one side the other is taken,
      // at least 0.3 of its room away.
      if (x == 125.0f) {
        EXPECT_LE(t, x - 0.3f * (x - 70.0f) + 0.001f);
      }
      if (x == 75.0f) {
        EXPECT_GE(t, x + 0.3f * (130.0f - x) - 0.001f);
      }
    }
  }
  // Two draws from the logic stream per target.
  XApp::SSRCreateLogicalState(7);
  m_pHazard->SetRandomTargetX();
  const uint32_t next = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(7);
  XApp::SSRLogicalRand();
  XApp::SSRLogicalRandFloat();
  EXPECT_EQ(XApp::SSRLogicalRand(), next);
}

TEST_F(HazardTest, PlaceOnGroundStandsOnTheGroundOrStaysOverAGap) {
  // Over the ground (left half): just above its top.
  m_pHazard->SetPosition(XVector3{50.0f, GroundY() + 3.0f, 0.0f}, true);
  EXPECT_TRUE(m_pHazard->PlaceOnGround(2.0f, 10.0f));
  EXPECT_NEAR(m_pHazard->GetPosition().y, GroundY() + 1.001f * kUnit, 0.6f);
  EXPECT_EQ(m_pHazard->GetPosition().x, 50.0f);
  // Over the gap (right half): nothing under any probe.
  const XVector3 gap = {200.0f, GroundY() + 3.0f, 0.0f};
  m_pHazard->SetPosition(gap, true);
  EXPECT_FALSE(m_pHazard->PlaceOnGround(2.0f, 10.0f));
  EXPECT_EQ(m_pHazard->GetPosition().y, gap.y);
}

TEST_F(HazardTest, TheRecordsAngleGivesTheDirection) {
  m_pHazard->SetDirection(0);
  EXPECT_EQ(m_pHazard->GetDirection().x, 0.0f);
  EXPECT_EQ(m_pHazard->GetDirection().y, 0.0f);
  m_pHazard->SetDirection(90);
  EXPECT_NEAR(m_pHazard->GetDirection().x, 0.0f, 1e-6f);
  EXPECT_NEAR(m_pHazard->GetDirection().y, 1.0f, 1e-6f);
  m_pHazard->SetDirection(180);
  EXPECT_NEAR(m_pHazard->GetDirection().x, -1.0f, 1e-6f);
  EXPECT_NEAR(m_pHazard->GetDirection().y, 0.0f, 1e-6f);
}

TEST_F(HazardTest, HasChangedAnswersOncePerChange) {
  EXPECT_FALSE(m_pHazard->HasChanged());
  m_pHazard->SetChanged();
  EXPECT_TRUE(m_pHazard->HasChanged());
  EXPECT_FALSE(m_pHazard->HasChanged());
}

TEST_F(HazardTest, TheBallIsInRangeOnlyOnTheFacedSideWithinBothRanges) {
  Place(100.0f, 30.0f, 20.0f, 10.0f);
  struct Case {
    Hazard::eFacingDirection facing;
    bool bIgnoreFacing;
    float ballX;
    bool bInRange;
  };
  const Case cases[] = {
      {Hazard::kFacingLeft, false, 95.0f, true},     // in front
      {Hazard::kFacingLeft, false, 105.0f, false},   // behind
      {Hazard::kFacingRight, false, 105.0f, true},   // in front
      {Hazard::kFacingRight, false, 95.0f, false},   // behind
      {Hazard::kFacingLeft, false, 100.0f, false},   // exactly level
      {Hazard::kFacingRight, false, 100.0f, false},  // exactly level
      {Hazard::kFacingLeft, true, 105.0f, true},     // facing ignored
      {Hazard::kFacingLeft, false, 90.0f, true},     // scan range bound included
      {Hazard::kFacingLeft, false, 89.0f, false},    // beyond the scan range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ballX);
    m_pHazard->SetFacingDirection(c.facing);
    BallAt(XVector3{c.ballX, 30.0f, 0.0f});
    Round* pBall = nullptr;
    EXPECT_EQ(m_pHazard->IsRuvaRoundInRange(&pBall, c.bIgnoreFacing), c.bInRange);
    EXPECT_EQ(pBall, m_pBall.Get());
  }
  // The total range counts from home: a hazard that walked away from home
  // does not reach a ball beyond it.
  m_pHazard->SetFacingDirection(Hazard::kFacingLeft);
  m_pHazard->SetPosition(XVector3{85.0f, 30.0f, 0.0f}, true);
  BallAt(XVector3{79.0f, 30.0f, 0.0f});
  EXPECT_FALSE(m_pHazard->IsRuvaRoundInRange(nullptr, false));
  BallAt(XVector3{81.0f, 30.0f, 0.0f});
  EXPECT_TRUE(m_pHazard->IsRuvaRoundInRange(nullptr, false));
}

TEST_F(HazardTest, OnlyTheRealBallInPlayOrFlightIsInRange) {
  Place(100.0f, 30.0f, 20.0f, 10.0f);
  BallAt(XVector3{95.0f, 30.0f, 0.0f});
  for (uint32_t state : {TurnLogic::InTurn, TurnLogic::EndingTurn}) {
    m_pTurn->m_eMainState = state;
    EXPECT_TRUE(m_pHazard->IsRuvaRoundInRange(nullptr, false)) << state;
  }
  for (uint32_t state : {TurnLogic::HotSeat, TurnLogic::PreTurn, TurnLogic::PostTurn}) {
    m_pTurn->m_eMainState = state;
    EXPECT_FALSE(m_pHazard->IsRuvaRoundInRange(nullptr, false)) << state;
  }
  m_pTurn->m_eMainState = TurnLogic::EndingTurn;
  // The computer player's simulated ball is never in range.
  BallAt(XVector3{95.0f, 30.0f, 0.0f}, true);
  EXPECT_FALSE(m_pHazard->IsRuvaRoundInRange(nullptr, true));
  BallAt(XVector3{95.0f, 30.0f, 0.0f});
  m_pTurn = nullptr;
  Round* pBall = m_pBall.Get();
  EXPECT_FALSE(m_pHazard->IsRuvaRoundInRange(&pBall, false));
  EXPECT_EQ(pBall, nullptr);
}

TEST_F(HazardTest, TheActivityIsRegisteredOnceAndRemoved) {
  m_pHazard->ObtainActivityHandle();
  const int32_t handle = m_pHazard->GetActivityHandle();
  EXPECT_NE(handle, -1);
  m_pHazard->ObtainActivityHandle();
  EXPECT_EQ(m_pHazard->GetActivityHandle(), handle);
  ASSERT_EQ(m_pActivities->GetCount(), 1u);
  EXPECT_EQ(m_pActivities->GetActivity(0).m_uLevel, Hazard::kActivityKind);
  EXPECT_EQ(m_pActivities->GetActivity(0).m_nTrackedObject, (int32_t)m_pHazard->m_Trackable.m_uID);
  m_pHazard->RemoveActivityHandle();
  EXPECT_EQ(m_pHazard->GetActivityHandle(), -1);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
  m_pHazard->RemoveActivityHandle();
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
}

TEST_F(HazardTest, DeactivateTakesTheHazardOutOfPlayAndActivateBringsItBack) {
  Place(50.0f, 40.0f, 0.0f, 0.0f);
  m_pHazard->Deactivate();
  EXPECT_TRUE(m_pHazard->IsSuspended());
  EXPECT_TRUE(m_pHazard->IsAtRest());
  EXPECT_FALSE(m_pHazard->GetCollisionVolume()->m_uFlags & CollisionVolume::kEnabled);
  m_pHazard->Activate();
  EXPECT_FALSE(m_pHazard->IsSuspended());
  EXPECT_FALSE(m_pHazard->IsAtRest());
  EXPECT_TRUE(m_pHazard->GetCollisionVolume()->m_uFlags & CollisionVolume::kEnabled);
}

TEST_F(HazardTest, AVolumeIndexTheTableDoesNotHoldCountsAsNone) {
  // As a damaged restore leaves it: the steps and the switches go on
  // without touching the collision manager's table.
  const int32_t own = m_pHazard->m_iCollisionVolumeId;
  m_pHazard->m_iCollisionVolumeId = (int32_t)CollisionMan::kMaxVolumes - 1;
  m_pHazard->SetTracksPathDots(true);
  m_pHazard->SetPosition(XVector3{60.0f, 40.0f, 0.0f}, true);
  m_pHazard->LogicUpdate(16);
  EXPECT_EQ(m_pHazard->GetMoveCount(), 0u);
  m_pHazard->Deactivate();
  EXPECT_TRUE(m_pHazard->IsSuspended());
  m_pHazard->Activate();
  EXPECT_FALSE(m_pHazard->IsSuspended());
  m_pHazard->m_iCollisionVolumeId = own;
}

TEST_F(HazardTest, TheMoveCountRestartsOnAStillStep) {
  m_pHazard->SetTracksPathDots(true);
  float x = 50.0f;
  for (uint32_t i = 1; i <= 10; ++i) {
    x += 0.5f;
    m_pHazard->SetPosition(XVector3{x, 40.0f, 0.0f}, true);
    m_pHazard->LogicUpdate(16 * i);
    EXPECT_EQ(m_pHazard->GetMoveCount(), i);
  }
  m_pHazard->LogicUpdate(200);
  EXPECT_EQ(m_pHazard->GetMoveCount(), 0u);
  // Without the path-dot watch nothing is counted.
  m_pHazard->SetTracksPathDots(false);
  m_pHazard->SetPosition(XVector3{x + 1.0f, 40.0f, 0.0f}, true);
  m_pHazard->LogicUpdate(216);
  EXPECT_EQ(m_pHazard->GetMoveCount(), 0u);
}

// The path dots are display state outside the snapshot: a hazard walking
// past them notices (the preview is told) while its record stays the same
// byte for byte as on a walk without any dots.
TEST_F(HazardTest, PathDotsNearAWalkingHazardLeaveItsRecordAlone) {
  m_pHazard->SetTracksPathDots(true);
  const uint32_t steps = Hazard::kPathDotMoveSteps + 2;
  auto walk = [&]() {
    Place(50.0f, 40.0f, 12.0f, 6.0f);
    m_pHazard->LogicUpdate(0);
    m_pHazard->HasChanged();
    for (uint32_t i = 1; i <= steps; ++i) {
      m_pHazard->SetPosition(XVector3{50.0f + 0.25f * (float)i, 40.0f, 0.0f}, true);
      m_pHazard->LogicUpdate(16 * i);
    }
    return coursetest::Snapshot(*m_pHazard);
  };
  const std::vector<uint8_t> withoutDots = walk();
  EXPECT_FALSE(m_pHazard->IsNearDots());
  EXPECT_FALSE(m_pHazard->HasChanged());

  std::unique_ptr<PathDots> pDots;
  golftest::Quiet([&] { pDots = std::make_unique<PathDots>(); });
  ASSERT_EQ(PathDots::c_pTheInstance, pDots.get());
  pDots->ClearDots(XVector3{50.0f, 40.0f, 0.0f}, PathDots::kShotType_Preview);
  const XVector3 still = {0.0f, 0.0f, 0.0f};
  for (uint32_t i = 1; i <= 8; ++i)
    pDots->AddDot(XVector3{50.0f + 2.0f * (float)i, 40.0f, 0.0f}, still, 1.5f, false, i);
  XVector3 probe = {0.0f, 0.0f, 0.0f};
  ASSERT_TRUE(pDots->AreAnyDotsWithinRange(XVector3{50.0f + 0.25f * (float)steps, 40.0f, 0.0f},
                                           m_pHazard->GetCollisionVolume()->m_fRadius, probe));
  const std::vector<uint8_t> withDots = walk();
  EXPECT_TRUE(m_pHazard->IsNearDots());
  EXPECT_EQ(withDots, withoutDots);
  EXPECT_TRUE(m_pHazard->HasChanged());
  pDots.reset();
}

TEST_F(HazardTest, TheSnapshotRecordIsTheHazardBlockThenTheBodys) {
  Place(50.0f, 40.0f, 12.0f, 6.0f);
  m_pHazard->SetFacingDirection(Hazard::kFacingRight);
  m_pHazard->SetScale(2.5f);
  m_pHazard->SetStrength(-500.0f);
  m_pHazard->SetDirection(90);
  m_pHazard->SetTimer(3000);
  m_pHazard->SetChanged();
  m_pHazard->SetTargetX(61.0f);
  m_pHazard->SetSkillShotRound(2);
  const std::vector<uint8_t> bytes = coursetest::Snapshot(*m_pHazard);
  ASSERT_EQ(bytes.size(), 201u);
  ASSERT_EQ(m_pHazard->GetDataSize(), 201u);
  EXPECT_EQ(coursetest::U32At(bytes, 0), 0xFFFFFFFFu);
  EXPECT_EQ(coursetest::U32At(bytes, 4), 1u);
  EXPECT_EQ(coursetest::FloatAt(bytes, 8), 2.5f);
  EXPECT_EQ(coursetest::FloatAt(bytes, 12), 50.0f);
  EXPECT_EQ(coursetest::FloatAt(bytes, 16), 40.0f);
  EXPECT_EQ(coursetest::FloatAt(bytes, 24), 12.0f);
  EXPECT_EQ(coursetest::FloatAt(bytes, 28), 6.0f);
  EXPECT_EQ(coursetest::FloatAt(bytes, 32), -500.0f);
  EXPECT_EQ(coursetest::U32At(bytes, 48), 3000u);
  // The changed flag set above is the preview's, not the logic's.
  EXPECT_EQ(coursetest::U32At(bytes, 52), 0u);
  EXPECT_EQ(coursetest::FloatAt(bytes, 56), 61.0f);
  EXPECT_EQ(coursetest::U32At(bytes, 60), 2u);

  // Back into a fresh hazard, byte for byte.
  ZymPtr<coursetest::BoxHazard> pCopy = ZymCreate<coursetest::BoxHazard>();
  golftest::Quiet([&] { pCopy->Initialize(); });
  ASSERT_TRUE(coursetest::Restore(*pCopy, bytes));
  EXPECT_EQ(coursetest::Snapshot(*pCopy), bytes);
  EXPECT_EQ(pCopy->GetSkillShotRound(), 2u);
  // The preview's flag is the copy's own: the record does not set it.
  EXPECT_FALSE(pCopy->HasChanged());
  pCopy->CleanUp();
}

TEST_F(HazardTest, ARecordNoHazardCouldHaveWrittenIsRefused) {
  Place(50.0f, 40.0f, 12.0f, 6.0f);
  m_pHazard->SetTargetX(61.0f);
  const std::vector<uint8_t> good = coursetest::Snapshot(*m_pHazard);
  struct Case {
    const char* pWhat;
    size_t at;
    uint32_t value;
  };
  const float nan = std::nanf("");
  uint32_t nanBits = 0;
  std::memcpy(&nanBits, &nan, 4);
  const Case cases[] = {
      {"activity handle 0", 0, 0}, {"facing 2", 4, 2},           {"scale not finite", 8, nanBits},
      {"changed byte 2", 52, 2},   {"padding", 52, 0x00000100u}, {"target x not finite", 56, 0x7F800000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    std::vector<uint8_t> bad = good;
    coursetest::PutU32At(bad, c.at, c.value);
    m_pHazard->SetTargetX(5.0f);
    golftest::Quiet([&] { EXPECT_FALSE(coursetest::Restore(*m_pHazard, bad)); });
    EXPECT_EQ(m_pHazard->GetTargetX(), 5.0f);
  }
  std::vector<uint8_t> shortRecord(good.begin(), good.begin() + 150);
  golftest::Quiet([&] { EXPECT_FALSE(coursetest::Restore(*m_pHazard, shortRecord)); });
  EXPECT_TRUE(coursetest::Restore(*m_pHazard, good));
  EXPECT_EQ(m_pHazard->GetTargetX(), 61.0f);
}

}  // namespace
