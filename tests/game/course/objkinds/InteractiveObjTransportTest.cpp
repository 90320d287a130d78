// The cable car: it travels round its waypoints from the initial one; a
// caught ball rides at its enter point, wobble included, until the action
// button drops it from the exit point straight up; after a drop it takes
// no ball for 1000 ms; a simulated step does not move it; without two
// distinct waypoints it stays where it was placed; after a restore it holds
// its "Activate" clip on the first frame unless a capture still waits for
// that clip; and the 625-byte record with what a restore refuses.
#include <cmath>
#include <vector>

#include "ObjKindsTestSupport.h"
#include "course/InteractiveObjTransport.h"

namespace interactiveobjtransporttest {

using objkindstest::ObjKindsFixture;
using State = InteractiveObjTransport::eCarState;

const XVector3 kA = {60.0f, 80.0f, 0.0f};
const XVector3 kB = {100.0f, 80.0f, 0.0f};
const XVector3 kC = {100.0f, 120.0f, 0.0f};

class InteractiveObjTransportTest : public ObjKindsFixture {
 protected:
  void SetUp() override {
    ObjKindsFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadObjectMesh("CableCar", {{"Activate", 0.032f}, {"Deactivate", 0.032f}, {"Idle", 1.0f}});
  }
  // A car set up as the manager sets one: placed at its first waypoint.
  InteractiveObjTransport& MakeCar(const std::vector<XVector3>& waypoints, uint32_t initial, float speed,
                                   float amplitude = 0.0f) {
    const XVector3 at = waypoints.empty() ? kA : waypoints[0];
    InteractiveObjTransport& car = Make<InteractiveObjTransport>("CableCar", at, 2.0f);
    for (const XVector3& w : waypoints) car.AddWaypoint(w);
    car.SetInitialWaypointIndex(initial);
    car.SetMoveSpeed(speed);
    car.SetMoveAmplitude(amplitude);
    car.SetExitSpeed(InteractiveObjMan::kTransportExitSpeed);
    car.SetExitAngle(InteractiveObjMan::kTransportExitAngle);
    car.SetEjectType(0);
    return car;
  }
  static bool Near(const XVector3& p, const XVector3& q) {
    return std::fabs(p.x - q.x) < 0.01f && std::fabs(p.y - q.y) < 0.01f;
  }
};

TEST_F(InteractiveObjTransportTest, ItTravelsRoundItsWaypointsFromTheInitialOne) {
  // 40 units a leg at 40 units a second: a leg a second.
  InteractiveObjTransport& car = MakeCar({kA, kB, kC}, 1, 40.0f);
  NoBall();
  Tick({&car});
  EXPECT_TRUE(car.HasTravelStarted());
  EXPECT_EQ(car.GetCurrentWaypoint(), 2u);
  EXPECT_TRUE(Near(car.GetPosition(), kB));
  // B to C, then C to A (a longer leg), then A to B, and round again.
  std::vector<uint32_t> heading = {car.GetCurrentWaypoint()};
  std::vector<XVector3> turns = {car.GetPosition()};
  for (int i = 0; i < 400 && heading.size() < 5; ++i) {
    Tick({&car});
    if (car.GetCurrentWaypoint() != heading.back()) {
      heading.push_back(car.GetCurrentWaypoint());
      turns.push_back(car.GetPosition());
    }
  }
  EXPECT_EQ(heading, (std::vector<uint32_t>{2, 0, 1, 2, 0}));
  ASSERT_EQ(turns.size(), 5u);
  EXPECT_TRUE(Near(turns[1], kC));
  EXPECT_TRUE(Near(turns[2], kA));
  EXPECT_TRUE(Near(turns[3], kB));
}

TEST_F(InteractiveObjTransportTest, TheBallRidesAtTheEnterPointUntilThePressDropsIt) {
  InteractiveObjTransport& car = MakeCar({kA, kB}, 0, 20.0f, 3.0f);
  Tick({&car});
  BallAt(car.GetEnterPoint());
  Tick({&car});
  ASSERT_EQ(car.GetCarState(), State::kState_Captured);
  ASSERT_TRUE(BallHeld());
  EXPECT_FALSE(car.HasActivityHandle());
  // Carried: the ball keeps to the enter point as the car moves and wobbles.
  for (int i = 0; i < 20; ++i) {
    Tick({&car});
    EXPECT_TRUE(Near(m_pBall->GetPosition(), car.GetEnterPoint())) << i;
  }
  ASSERT_EQ(car.GetCarState(), State::kState_Carrying);
  EXPECT_NE(car.GetPosition().y, kA.y);  // the wobble
  Hold(true);
  Tick({&car});
  Hold(false);
  EXPECT_EQ(car.GetCarState(), State::kState_Dropping);
  // Delay 0: dropped at the next step, straight up at 60.
  Tick({&car});
  EXPECT_EQ(car.GetCarState(), State::kState_CoolingDown);
  EXPECT_FALSE(BallHeld());
  EXPECT_FALSE(car.IsActive());
  EXPECT_TRUE(Near(m_pBall->GetPosition(), car.GetExitPoint()));
  EXPECT_NEAR(m_pBall->GetVelocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(m_pBall->GetVelocity().y, 60.0f, 1e-4f);
  // No ball is taken for a second; then the box is back and it captures.
  const uint32_t dropped = m_uNow;
  bool bCaught = false;
  while (m_uNow < dropped + 1000 - 16) {
    BallAt(car.GetEnterPoint());
    Tick({&car});
    bCaught = bCaught || car.IsActive();
  }
  EXPECT_FALSE(bCaught);
  NoBall();
  Tick({&car});
  Tick({&car});
  EXPECT_EQ(car.GetCarState(), State::kState_Travelling);
  BallAt(car.GetEnterPoint());
  Tick({&car});
  EXPECT_EQ(car.GetCarState(), State::kState_Captured);
}

TEST_F(InteractiveObjTransportTest, APressOutsideTheCarryingStateDoesNothing) {
  InteractiveObjTransport& car = MakeCar({kA, kB}, 0, 20.0f);
  Hold(true);
  Tick({&car});
  EXPECT_EQ(car.GetCarState(), State::kState_Travelling);
  BallAt(car.GetEnterPoint());
  Tick({&car});
  // Captured with the button held: nothing is dropped while the car
  // waits for its clip.
  EXPECT_EQ(car.GetCarState(), State::kState_Captured);
  EXPECT_TRUE(BallHeld());
}

TEST_F(InteractiveObjTransportTest, ASimulatedStepAndACarWithoutTravelStayPut) {
  InteractiveObjTransport& car = MakeCar({kA, kB}, 0, 20.0f);
  NoBall();
  Tick({&car});
  const XVector3 at = car.GetPosition();
  car.SetSimulating(true);
  for (int i = 0; i < 10; ++i) Tick({&car});
  car.SetSimulating(false);
  EXPECT_TRUE(Near(car.GetPosition(), at));
  struct Case {
    const char* what;
    std::vector<XVector3> waypoints;
    float speed;
  };
  const Case cases[] = {
      {"no waypoints", {}, 20.0f},
      {"one waypoint", {kB}, 20.0f},
      {"two on one point", {kB, kB}, 20.0f},
      {"no speed", {kA, kB}, 0.0f},
  };
  for (const Case& c : cases) {
    InteractiveObjTransport& still = MakeCar(c.waypoints, 0, c.speed);
    const XVector3 placed = still.GetPosition();
    for (int i = 0; i < 10; ++i) Tick({&still});
    EXPECT_TRUE(Near(still.GetPosition(), placed)) << c.what;
  }
}

TEST_F(InteractiveObjTransportTest, AfterARestoreTheCarHoldsItsFirstFrameButACaptureGoesOn) {
  // Travelling empty: "Activate" is held on its first frame, and no
  // locator refreshes are forced.
  InteractiveObjTransport& empty = MakeCar({kA, kB}, 0, 20.0f);
  NoBall();
  Tick({&empty});
  golftest::Quiet([&] { empty.PostRestoreSnapshot(); });
  BaseMesh* pMesh = empty.GetMesh();
  ASSERT_NE(pMesh, nullptr);
  EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID("Activate"));
  EXPECT_EQ(pMesh->GetAnimSpeed(), 0.0f);
  EXPECT_EQ(empty.GetRefreshSteps(), 0u);
  // Just captured: the clip runs on, the held ball is found again and the
  // car goes on to carrying it.
  InteractiveObjTransport& car = MakeCar({kA, kB}, 0, 20.0f);
  Tick({&car});
  BallAt(car.GetEnterPoint());
  Tick({&car});
  ASSERT_EQ(car.GetCarState(), State::kState_Captured);
  golftest::Quiet([&] { car.PostRestoreSnapshot(); });
  EXPECT_EQ(car.GetHeldRound(), m_pBall.Get());
  for (int i = 0; i < 10 && car.GetCarState() == State::kState_Captured; ++i) Tick({&car});
  EXPECT_EQ(car.GetCarState(), State::kState_Carrying);
}

TEST_F(InteractiveObjTransportTest, TheRecordAndWhatARestoreRefuses) {
  InteractiveObjTransport& car = MakeCar({kA, kB, kC}, 0, 20.0f);
  Tick({&car});
  BallAt(car.GetEnterPoint());
  Tick({&car});
  const std::vector<uint8_t> record = Record(car);
  ASSERT_EQ(record.size(), 625u);
  EXPECT_EQ(WordAt(record, 0), (uint32_t)State::kState_Captured);
  EXPECT_EQ(WordAt(record, 4), 1u);
  EXPECT_EQ(WordAt(record, 8), 1u);
  InteractiveObjTransport& other = MakeCar({kA, kB, kC}, 0, 20.0f);
  ASSERT_TRUE(Restore(other, record));
  EXPECT_EQ(Record(other), record);
  struct Case {
    const char* what;
    size_t at;
    uint32_t word;
  };
  const Case cases[] = {
      {"a state past cooling down", 0, 5},
      {"a waypoint beyond the count", 4, 3},
      {"a travel byte of 2", 8, 2},
      {"padding after the travel byte", 8, 0x101},
      {"a captured car that holds no ball", 12 + 468, 0},
      {"a travelling car that holds the ball", 0, 0},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> bad = record;
    std::memcpy(bad.data() + k.at, &k.word, 4);
    EXPECT_FALSE(Restore(other, bad)) << k.what;
  }
  // Without waypoints only waypoint 0 is valid.
  std::vector<uint8_t> none = record;
  const uint32_t zero = 0, one = 1;
  std::memcpy(none.data() + 12 + 268, &zero, 4);
  std::memcpy(none.data() + 12 + 272, &zero, 4);
  std::memcpy(none.data() + 4, &one, 4);
  EXPECT_FALSE(Restore(other, none));
  std::memcpy(none.data() + 4, &zero, 4);
  EXPECT_TRUE(Restore(other, none));
}

}  // namespace interactiveobjtransporttest
