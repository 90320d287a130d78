// The interactive object base: the capture of the golf ball (only in the
// ending-turn state, one ball at a time, never a ball another object
// holds), what a capture and a release do to the ball and the turn, the
// three scoring notifications of a turn, the ejection velocity, the timed
// movement with its wobble (and a movement without speed or length that
// stays put), a simulated ball that changes nothing, the locators, and the
// 613-byte record with its refusals and the forced locator refreshes after
// a restore.
#include <cmath>
#include <cstring>
#include <limits>

#include "ObjectsTestSupport.h"
#include "Xrm/XMeshInstance.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"

namespace interactiveobjtest {

using objtest::ObjectsFixture;
using objtest::TestObj;

constexpr XVector3 kAt = {100.0f, 50.0f, 0.0f};
// Offsets in the object block.
constexpr size_t kActivityAt = 84;
constexpr size_t kScaleAt = 88;
constexpr size_t kEnterAt = 92;
constexpr size_t kFlippedAt = 140;
constexpr size_t kDurationAt = 228;
constexpr size_t kWaypointCountAt = 268;
constexpr size_t kInitialWaypointAt = 272;
constexpr size_t kFlagsAt = 468;

class InteractiveObjTest : public ObjectsFixture {
 protected:
  void SetUp() override {
    ObjectsFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadObjectMesh("Gate", {{"Activate", 0.5f}, {"Idle", 1.0f}});
  }
  bool Held() const { return (m_pBall->m_uRoundFlags & Round::kInCourseObject) != 0; }
};

TEST_F(InteractiveObjTest, LocatorsGiveTheEnterAndExitPointsWhereTheMeshStands) {
  TestObj& object = Make("Gate", kAt);
  NoBall();
  Step(object, 16);
  EXPECT_EQ(EnterOf(kAt).x, object.GetEnterPoint().x);
  EXPECT_EQ(EnterOf(kAt).y, object.GetEnterPoint().y);
  EXPECT_EQ(ExitOf(kAt).x, object.GetExitPoint().x);
  EXPECT_EQ(ExitOf(kAt).y, object.GetExitPoint().y);
  // The mesh follows the object; the points follow the mesh.
  const XVector3 moved = {kAt.x + 10.0f, kAt.y - 4.0f, 0.0f};
  object.SetPosition(moved, true);
  Step(object, 32);
  EXPECT_EQ(EnterOf(moved).x, object.GetEnterPoint().x);
  EXPECT_EQ(EnterOf(moved).y, object.GetEnterPoint().y);
  EXPECT_EQ(ExitOf(moved).x, object.GetExitPoint().x);
  // The idle clip plays whenever nothing else does.
  EXPECT_TRUE(object.IsIdleAnimationPlaying());
}

TEST_F(InteractiveObjTest, CapturesOnlyInTheEndingTurnState) {
  struct Case {
    uint32_t state;
    bool bCaptured;
  };
  for (const Case c : {Case{TurnLogic::InTurn, false}, Case{TurnLogic::Targeting, false},
                       Case{TurnLogic::PostTurn, false}, Case{TurnLogic::EndingTurn, true}}) {
    SCOPED_TRACE(c.state);
    TestObj& object = Make("Gate", kAt);
    m_pTurns->m_eMainState = c.state;
    BallAt(EnterOf(kAt));
    Step(object, 16);
    EXPECT_EQ(c.bCaptured, object.IsActive());
    EXPECT_EQ(c.bCaptured, Held());
    EXPECT_EQ(c.bCaptured ? 1u : 0u, object.m_uCaptures);
    if (object.IsActive()) object.Deactivate();
  }
  // A ball still inside when the turn reaches its ending state is taken on
  // that step.
  TestObj& object = Make("Gate", kAt);
  m_pTurns->m_eMainState = TurnLogic::InTurn;
  BallAt(EnterOf(kAt));
  Step(object, 16);
  EXPECT_FALSE(object.IsActive());
  m_pTurns->m_eMainState = TurnLogic::EndingTurn;
  Step(object, 32);
  EXPECT_TRUE(object.IsActive());
}

TEST_F(InteractiveObjTest, CaptureRadiusIsInclusiveAndCentredOnTheEnterPoint) {
  struct Case {
    float dx, dy;
    bool bCaptured;
  };
  // Radius 4 around the enter point (0.5-unit steps are exact in floats).
  for (const Case c : {Case{4.0f, 0.0f, true}, Case{0.0f, -4.0f, true}, Case{4.5f, 0.0f, false},
                       Case{3.0f, 3.0f, false}, Case{2.5f, 2.5f, true}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    TestObj& object = Make("Gate", kAt, 4.0f);
    BallAt(XVector3{EnterOf(kAt).x + c.dx, EnterOf(kAt).y + c.dy, 0.0f});
    Step(object, 16);
    EXPECT_EQ(c.bCaptured, object.IsActive());
    if (object.IsActive()) object.Deactivate();
  }
}

TEST_F(InteractiveObjTest, CaptureHoldsTheBallAndTheTurnAndReleaseGivesThemBack) {
  TestObj& object = Make("Gate", kAt);
  BallAt(EnterOf(kAt));
  m_pBall->SetVelocity(XVector3{30.0f, -40.0f, 0.0f}, true);
  const uint32_t activities = m_pActivities->GetCount();
  Step(object, 16);
  ASSERT_TRUE(object.IsActive());
  EXPECT_EQ(m_pBall.Get(), object.GetHeldRound());
  EXPECT_TRUE(Held());
  EXPECT_TRUE(m_pBall->IsSuspended());
  EXPECT_EQ(30.0f, object.GetEntryVelocity().x);
  EXPECT_EQ(-40.0f, object.GetEntryVelocity().y);
  EXPECT_TRUE(object.HasActivityHandle());
  EXPECT_EQ(activities + 1, m_pActivities->GetCount());
  EXPECT_EQ(1u, m_pStats->GetTurnStat(18));
  EXPECT_TRUE(object.IsActivateAnimationPlaying());

  object.Deactivate();
  EXPECT_FALSE(object.IsActive());
  EXPECT_EQ(nullptr, object.GetHeldRound());
  EXPECT_FALSE(Held());
  EXPECT_FALSE(m_pBall->IsSuspended());
  EXPECT_FALSE(object.HasActivityHandle());
  EXPECT_EQ(activities, m_pActivities->GetCount());
  EXPECT_EQ(0.0f, object.GetEntryVelocity().x);
}

TEST_F(InteractiveObjTest, ACableCarHoldsNoActivity) {
  TestObj& object = Make("Gate", kAt);
  object.m_uType = InteractiveObj::kType_Transport;
  BallAt(EnterOf(kAt));
  const uint32_t activities = m_pActivities->GetCount();
  Step(object, 16);
  ASSERT_TRUE(object.IsActive());
  EXPECT_FALSE(object.HasActivityHandle());
  EXPECT_EQ(activities, m_pActivities->GetCount());
}

TEST_F(InteractiveObjTest, OneBallAtATimeAndNeverOneAnotherObjectHolds) {
  TestObj& first = Make("Gate", kAt);
  TestObj& second = Make("Gate", kAt);
  BallAt(EnterOf(kAt));
  Step(first, 16);
  Step(second, 16);
  EXPECT_TRUE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(0u, second.m_uCaptures);
  // While active the object takes no ball, even one free again.
  m_pBall->m_uRoundFlags &= ~Round::kInCourseObject;
  m_pBall->Activate();
  Step(first, 32);
  EXPECT_EQ(1u, first.m_uCaptures);
  EXPECT_EQ(1u, m_pStats->GetTurnStat(18));
}

TEST_F(InteractiveObjTest, OnlyTheFirstThreeCapturesOfATurnScore) {
  TestObj& object = Make("Gate", kAt);
  const uint32_t expected[] = {RuvaScoringMan::kInteractiveObjActivateGold,
                               RuvaScoringMan::kInteractiveObjActivateSilver,
                               RuvaScoringMan::kInteractiveObjActivateBronze};
  for (uint32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    BallAt(EnterOf(kAt));
    Step(object, 16 * (k + 1));
    ASSERT_TRUE(object.IsActive());
    object.Deactivate();
    const std::vector<RuvaScoringMan::sNotification> pushed = Notifications();
    if (k < 3) {
      ASSERT_EQ(1u, pushed.size());
      EXPECT_EQ(expected[k], (uint32_t)pushed[0].m_eKind);
      EXPECT_EQ(kAt.x, pushed[0].m_Position.x);
      EXPECT_EQ(kAt.y, pushed[0].m_Position.y);
    } else {
      EXPECT_TRUE(pushed.empty());
    }
  }
  EXPECT_EQ(4u, m_pStats->GetTurnStat(18));
}

TEST_F(InteractiveObjTest, SimulatedBallEndsItsFlightAndLeavesTheObjectAsItWas) {
  TestObj& object = Make("Gate", kAt);
  NoBall();
  Step(object, 16);
  Step(object, 32);
  // The object block (the body's own counters run on with every step).
  const auto block = [&] {
    std::vector<uint8_t> r = Record(object);
    r.resize(InteractiveObj::kBlockSize);
    return r;
  };
  const std::vector<uint8_t> before = block();
  const uint32_t type = m_pDots->GetCurrentType();
  const uint32_t dots = m_pDots->GetDotCount(type);
  const uint32_t activities = m_pActivities->GetCount();

  BallAt(EnterOf(kAt));
  m_pBall->m_uRoundFlags |= Round::kSimulation;
  object.SetSimulating(true);
  Step(object, 32);
  object.SetSimulating(false);
  EXPECT_FALSE(m_pBall->IsInFlight());
  EXPECT_EQ(Round::kResultCourseObject, m_pBall->m_eShotResult);
  EXPECT_EQ(dots + 1, m_pDots->GetDotCount(type));
  EXPECT_EQ(0u, object.m_uCaptures);
  EXPECT_EQ(-1, FirstDifference(before, block()));
  EXPECT_EQ(activities, m_pActivities->GetCount());
  EXPECT_EQ(0u, m_pStats->GetTurnStat(18));
  EXPECT_TRUE(Notifications().empty());

  // A simulated ball marked to pass the objects flies on.
  BallAt(EnterOf(kAt));
  m_pBall->m_uRoundFlags |= Round::kSimulation | 0x200;
  Step(object, 32);
  EXPECT_TRUE(m_pBall->IsInFlight());
  EXPECT_EQ(dots + 1, m_pDots->GetDotCount(type));
}

TEST_F(InteractiveObjTest, ExitVelocityFromEjectTypeSpeedAndAngle) {
  struct Case {
    uint32_t ejectType;
    XVector3 entry;
    float exitSpeed, angle;
    float vx, vy;
  };
  const float c45 = 75.0f * std::cos(45.0f * InteractiveObj::kDegToRad);
  const float s45 = 75.0f * std::sin(45.0f * InteractiveObj::kDegToRad);
  const Case cases[] = {
      // Type 1 scales the entry speed: 100 × 0.5 leaves at 50.
      {1, {60.0f, -80.0f, 0.0f}, 0.5f, 0.0f, 50.0f, 0.0f},
      // Exit speed 0 leaves at the least speed, 5, whatever the type.
      {1, {60.0f, -80.0f, 0.0f}, 0.0f, 0.0f, 5.0f, 0.0f},
      {0, {60.0f, -80.0f, 0.0f}, 0.0f, 0.0f, 5.0f, 0.0f},
      {2, {0.0f, 0.0f, 0.0f}, 0.0f, 90.0f, 5.0f * std::cos(90.0f * InteractiveObj::kDegToRad), 5.0f},
      // Another type takes the exit speed as it is.
      {0, {60.0f, -80.0f, 0.0f}, 75.0f, 45.0f, c45, s45},
      // A slow ball scaled below 5 is raised to 5.
      {1, {1.0f, 0.0f, 0.0f}, 2.0f, 0.0f, 5.0f, 0.0f},
  };
  TestObj& object = Make("Gate", kAt);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ejectType << " " << c.exitSpeed << " " << c.angle);
    BallAt(EnterOf(kAt));
    m_pBall->SetVelocity(c.entry, true);
    object.SetEjectType(c.ejectType);
    object.SetExitSpeed(c.exitSpeed);
    object.SetExitAngle(c.angle);
    object.Activate(m_pBall.Get());
    const XVector3 v = object.GetExitVelocity();
    EXPECT_FLOAT_EQ(c.vx, v.x);
    EXPECT_FLOAT_EQ(c.vy, v.y);
    EXPECT_EQ(0.0f, v.z);
    object.Deactivate();
  }
}

TEST_F(InteractiveObjTest, TimedMovementTakesItsTimeAndWobblesAcross) {
  TestObj& object = Make("Gate", kAt);
  object.SetMoveSpeed(100.0f);
  object.SetMoveAmplitude(2.0f);
  // 250 units to the right from (0, 10, 7).
  const XVector3 from = {0.0f, 10.0f, 7.0f}, to = {250.0f, 10.0f, -3.0f};
  const uint32_t t0 = 1000;
  object.SetMoveTarget(t0, from, to);
  EXPECT_EQ(2500.0f, object.GetMoveDuration());
  EXPECT_EQ(3u, object.GetWobbleCycles());
  // Across a rightward movement the wobble points down.
  EXPECT_EQ(0.0f, object.GetWobbleAxis().x);
  EXPECT_EQ(-1.0f, object.GetWobbleAxis().y);

  struct Case {
    uint32_t elapsed;
    float x, wobble;
    bool bReached;
  };
  const float pi = 3.1415927f;
  const Case cases[] = {
      {0, 0.0f, 0.0f, false},
      // A sixth of the way: the first wave's crest.
      {2500 / 6, 250.0f * (float)(2500 / 6) / 2500.0f, std::sin(3.0f * 2.0f * pi * (float)(2500 / 6) / 2500.0f), false},
      // Halfway: the midpoint, the wobble sin(3 pi), next to nothing.
      {1250, 125.0f, std::sin(3.0f * 2.0f * pi * 0.5f), false},
      {2499, 250.0f * 2499.0f / 2500.0f, std::sin(3.0f * 2.0f * pi * 2499.0f / 2500.0f), false},
      // At and after the end: exactly the target.
      {2500, 250.0f, std::sin(3.0f * 2.0f * pi), true},
      {9000, 250.0f, std::sin(3.0f * 2.0f * pi), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    const XVector3 p = object.GetMovePosition(t0 + c.elapsed);
    EXPECT_NEAR(c.x, p.x, 1e-3f);
    EXPECT_NEAR(10.0f - 2.0f * c.wobble, p.y, 1e-3f);
    // The movement keeps the start's depth.
    EXPECT_EQ(7.0f, p.z);
    EXPECT_EQ(c.bReached, object.ReachedMoveTarget(t0 + c.elapsed));
  }
  EXPECT_NEAR(10.0f, object.GetMovePosition(t0 + 1250).y, 1e-4f);
  // The clock wrapping round does not cut the movement short.
  object.SetMoveTarget(0xFFFFFF00u, from, to);
  EXPECT_FALSE(object.ReachedMoveTarget(0x00000100u));
  EXPECT_NEAR(250.0f * 512.0f / 2500.0f, object.GetMovePosition(0x00000100u).x, 1e-3f);
}

TEST_F(InteractiveObjTest, MovementWithoutSpeedOrLengthStaysAtItsStart) {
  struct Case {
    float speed;
    XVector3 to;
  };
  const XVector3 from = {20.0f, 30.0f, 0.0f};
  const Case cases[] = {{0.0f, {120.0f, 30.0f, 0.0f}},
                        {-5.0f, {120.0f, 30.0f, 0.0f}},
                        {std::nanf(""), {120.0f, 30.0f, 0.0f}},
                        {100.0f, {20.0f, 30.0f, 9.0f}}};
  TestObj& object = Make("Gate", kAt);
  object.SetMoveAmplitude(3.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    object.SetMoveSpeed(c.speed);
    object.SetMoveTarget(500, from, c.to);
    for (uint32_t t : {500u, 600u, 5000u}) {
      const XVector3 p = object.GetMovePosition(t);
      EXPECT_EQ(from.x, p.x);
      EXPECT_EQ(from.y, p.y);
      EXPECT_TRUE(object.ReachedMoveTarget(t));
    }
  }
}

TEST_F(InteractiveObjTest, ValidMovementNeedsSpeedAndTwoDistinctWaypoints) {
  struct Case {
    float speed;
    std::vector<XVector3> points;
    bool bValid;
  };
  const Case cases[] = {
      {10.0f, {{1, 2, 0}, {5, 2, 0}}, true},
      {10.0f, {{1, 2, 0}, {1, 2, 0}, {1, 3, 0}}, true},
      {10.0f, {{1, 2, 0}}, false},
      {10.0f, {}, false},
      {10.0f, {{1, 2, 0}, {1, 2, 0}}, false},
      {0.0f, {{1, 2, 0}, {5, 2, 0}}, false},
      {std::numeric_limits<float>::infinity(), {{1, 2, 0}, {5, 2, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.points.size());
    TestObj& object = Make("Gate", kAt);
    object.SetMoveSpeed(c.speed);
    for (const XVector3& p : c.points) object.AddWaypoint(p);
    EXPECT_EQ(c.bValid, object.HasValidMovement());
  }
}

TEST_F(InteractiveObjTest, WaypointsStopAtSixteenAndOutsideTheCountAreZero) {
  TestObj& object = Make("Gate", kAt);
  for (uint32_t i = 0; i < 20; ++i) object.AddWaypoint(XVector3{(float)i, 1.0f, 0.0f});
  EXPECT_EQ(16u, object.GetWaypointCount());
  EXPECT_EQ(15.0f, object.GetWaypoint(15).x);
  for (uint32_t i : {16u, 17u, 0xFFFFFFFFu}) {
    const XVector3 w = object.GetWaypoint(i);
    EXPECT_EQ(0.0f, w.x);
    EXPECT_EQ(0.0f, w.y);
  }
}

TEST_F(InteractiveObjTest, RecordIs613BytesWithoutTheNamesAndRestoresByteForByte) {
  TestObj& first = Make("Gate", kAt);
  ZymPtr<TestObj> pOther = ZymCreate<TestObj>();
  pOther->SetNames(XString("Gate"), XString("Sparks"), XString("Events/Other"));
  pOther->SetCollisionAttributes(2.0f, 2.0f, XVector3{0.0f, 1.0f, 0.0f});
  golftest::Quiet([&] { pOther->Initialize(); });
  m_Made.push_back(ZymPtr<InteractiveObj>(pOther.Get()));
  TestObj& second = *pOther;
  for (TestObj* p : {&first, &second}) {
    p->SetCaptureRadius(16.0f);
    p->m_fGravityFactor = 0.0f;
    p->SetPosition(kAt, true);
    p->SetStartPosition(kAt);
    p->AddWaypoint(XVector3{1.0f, 2.0f, 0.0f});
    p->AddWaypoint(XVector3{3.0f, 4.0f, 0.0f});
    p->SetInitialWaypointIndex(1);
    p->SetSound(InteractiveObj::kSound_Activate, 23, 19);
  }
  NoBall();
  Step(first, 16);
  Step(second, 16);
  const std::vector<uint8_t> a = Record(first), b = Record(second);
  ASSERT_EQ(613u, a.size());
  EXPECT_EQ(613u, first.GetDataSize());
  // The names are not recorded: two objects that differ only by their
  // names give the same object block (the bodies' blocks differ by their
  // trackable ids, which peers share).
  for (size_t at : {0, 4, 8}) EXPECT_EQ(0u, WordAt(a, at));
  EXPECT_EQ(-1, FirstDifference(std::vector<uint8_t>(a.begin(), a.begin() + InteractiveObj::kBlockSize),
                                std::vector<uint8_t>(b.begin(), b.begin() + InteractiveObj::kBlockSize)));
  EXPECT_EQ(23u, WordAt(a, 12));
  EXPECT_EQ(19u, WordAt(a, 16));
  EXPECT_EQ(2u, WordAt(a, kWaypointCountAt));
  EXPECT_EQ(1u, WordAt(a, kInitialWaypointAt));

  // Into an object of other names and state: the same bytes come back and
  // the names stay its own.
  TestObj& third = Make("Gate", XVector3{7.0f, 8.0f, 0.0f});
  third.SetNames(XString("Elsewhere"), XString(""), XString(""));
  ASSERT_TRUE(Restore(third, a));
  EXPECT_EQ(-1, FirstDifference(a, Record(third)));
  EXPECT_STREQ("Elsewhere", third.GetResourceName().c_str());
  EXPECT_EQ(1u, third.GetInitialWaypointIndex());
}

TEST_F(InteractiveObjTest, RestoreRefusesWhatNoObjectCouldHaveWritten) {
  TestObj& object = Make("Gate", kAt);
  object.AddWaypoint(XVector3{1.0f, 2.0f, 0.0f});
  object.AddWaypoint(XVector3{3.0f, 4.0f, 0.0f});
  NoBall();
  Step(object, 16);
  const std::vector<uint8_t> good = Record(object);
  struct Case {
    const char* pWhat;
    size_t at;
    uint32_t value;
  };
  uint32_t nan = 0;
  const float fnan = std::nanf("");
  std::memcpy(&nan, &fnan, 4);
  const Case cases[] = {
      {"unknown flag bit", kFlagsAt, 0x4},
      {"flipped byte 2", kFlippedAt, 2},
      {"padding after the flipped byte", kFlippedAt, 0x100},
      {"waypoint count 17", kWaypointCountAt, 17},
      {"initial waypoint at the count", kInitialWaypointAt, 2},
      {"activity handle 0", kActivityAt, 0},
      {"scale not a number", kScaleAt, nan},
      {"enter point not a number", kEnterAt, nan},
      {"negative move duration", kDurationAt, 0xBF800000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    std::vector<uint8_t> bad = good;
    bad[c.at] = (uint8_t)c.value;
    bad[c.at + 1] = (uint8_t)(c.value >> 8);
    bad[c.at + 2] = (uint8_t)(c.value >> 16);
    bad[c.at + 3] = (uint8_t)(c.value >> 24);
    EXPECT_FALSE(Restore(object, bad));
    EXPECT_EQ(good, Record(object));
  }
  // A record cut short fails too.
  EXPECT_FALSE(Restore(object, std::vector<uint8_t>(good.begin(), good.end() - 1)));
  EXPECT_TRUE(Restore(object, good));
}

TEST_F(InteractiveObjTest, RestoreForcesTenLocatorRefreshes) {
  TestObj& object = Make("Gate", kAt);
  NoBall();
  Step(object, 16);
  Step(object, 32);
  ASSERT_EQ(0u, object.GetFlags() & InteractiveObj::kFlag_MeshMoved);
  // A record whose enter point is stale.
  std::vector<uint8_t> stale = Record(object);
  const float wrong = 1.0f;
  std::memcpy(stale.data() + kEnterAt, &wrong, 4);
  std::memcpy(stale.data() + kEnterAt + 4, &wrong, 4);

  // Without the post-restore step the unmoved mesh leaves the point stale.
  ASSERT_TRUE(Restore(object, stale));
  Step(object, 48);
  EXPECT_EQ(1.0f, object.GetEnterPoint().x);

  ASSERT_TRUE(Restore(object, stale));
  object.PostRestoreSnapshot();
  EXPECT_EQ(10u, object.GetRefreshSteps());
  for (uint32_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    Step(object, 64 + 16 * k);
    EXPECT_NE(0u, object.GetFlags() & InteractiveObj::kFlag_MeshMoved);
  }
  EXPECT_EQ(EnterOf(kAt).x, object.GetEnterPoint().x);
  EXPECT_EQ(EnterOf(kAt).y, object.GetEnterPoint().y);
  Step(object, 400);
  EXPECT_EQ(0u, object.GetFlags() & InteractiveObj::kFlag_MeshMoved);
}

TEST_F(InteractiveObjTest, RestoredActiveObjectTakesBackOnlyABallMarkedAsHeld) {
  TestObj& object = Make("Gate", kAt);
  BallAt(EnterOf(kAt));
  Step(object, 16);
  ASSERT_TRUE(object.IsActive());
  const std::vector<uint8_t> active = Record(object);

  // The ball still marked as held: it is held again.
  object.DropAndForget();
  ASSERT_TRUE(Restore(object, active));
  object.PostRestoreSnapshot();
  EXPECT_EQ(m_pBall.Get(), object.GetHeldRound());

  // The ball in flight but not held: the object holds nothing and says so.
  m_pBall->m_uRoundFlags &= ~Round::kInCourseObject;
  ASSERT_TRUE(Restore(object, active));
  const std::string log = vistest::Logged([&] { object.PostRestoreSnapshot(); });
  EXPECT_EQ(nullptr, object.GetHeldRound());
  EXPECT_NE(std::string::npos, log.find("not held")) << log;
  // Its release then touches no ball.
  object.Deactivate();
  EXPECT_FALSE(object.IsActive());
}

}  // namespace interactiveobjtest

namespace interactiveobjtest {

// The arrow floats 1.4 capture radii over the mouth of an idle object, is
// hidden while the object holds the ball, and is tinted red when its mesh
// takes a colour.
TEST_F(InteractiveObjTest, ArrowMarksTheMouthOfAnIdleObject) {
  LoadObjectMesh("PaperArrow", {{"PlayArrow", 1.0f}}, {}, 0x0001);
  TestObj& object = Make("Gate", kAt);
  ASSERT_NE(nullptr, object.GetArrow());
  XMeshInstance* pArrow = object.GetArrow()->m_pMesh.Get();
  ASSERT_NE(nullptr, pArrow);
  ASSERT_NE(nullptr, pArrow->GetColorSet());
  EXPECT_EQ(1.0f, pArrow->GetColor()->r);
  EXPECT_EQ(0.0f, pArrow->GetColor()->g);
  EXPECT_EQ(0.0f, pArrow->GetColor()->b);
  NoBall();
  // The frame after the first step places the arrow over the mouth read in
  // that step.
  Step(object, 16);
  object.GraphicUpdate(24);
  EXPECT_TRUE(pArrow->GetVisibility());
  EXPECT_EQ(EnterOf(kAt).x, pArrow->GetPosition().x);
  EXPECT_FLOAT_EQ(EnterOf(kAt).y + 1.4f * 16.0f, pArrow->GetPosition().y);
  EXPECT_EQ(3.0f, pArrow->GetScale().x);
  BallAt(EnterOf(kAt));
  Step(object, 32);
  ASSERT_TRUE(object.IsActive());
  object.GraphicUpdate(48);
  EXPECT_FALSE(pArrow->GetVisibility());
}

// An arrow mesh that takes no colour keeps its own: the object is made all
// the same, and says so.
TEST_F(InteractiveObjTest, ArrowMeshWithoutAColourSetKeepsItsOwn) {
  LoadObjectMesh("PaperArrow", {{"PlayArrow", 1.0f}}, {});
  ZymPtr<TestObj> pObject = ZymCreate<TestObj>();
  pObject->SetNames(XString("Gate"), XString(""), XString(""));
  m_Made.push_back(ZymPtr<InteractiveObj>(pObject.Get()));
  const std::string log = vistest::Logged([&] { pObject->Initialize(); });
  ASSERT_NE(nullptr, pObject->GetArrow());
  ASSERT_NE(nullptr, pObject->GetArrow()->m_pMesh.Get());
  EXPECT_EQ(nullptr, pObject->GetArrow()->m_pMesh->GetColorSet());
  EXPECT_NE(std::string::npos, log.find("takes no colour")) << log;
}

}  // namespace interactiveobjtest
