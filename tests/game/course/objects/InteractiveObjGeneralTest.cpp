// The general object: it keeps the ball for its eject delay, counted from
// the capturing step (a delay of 0 lets the ball out in that same step),
// and throws it from its exit locator at the least speed along +x; then it
// is free to take the ball again.
#include "ObjectsTestSupport.h"
#include "course/InteractiveObjGeneral.h"

namespace interactiveobjgeneraltest {

using objtest::ObjectsFixture;

constexpr XVector3 kAt = {100.0f, 50.0f, 0.0f};

class InteractiveObjGeneralTest : public ObjectsFixture {
 protected:
  void SetUp() override {
    ObjectsFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadObjectMesh("Carousel", {{"Activate", 0.5f}, {"Idle", 1.0f}});
  }
  InteractiveObjGeneral& MakeGeneral(uint32_t delay) {
    InteractiveObjGeneral& object = Make<InteractiveObjGeneral>("Carousel", kAt);
    object.SetEjectDelay(delay);
    // As the manager gives every general object.
    object.SetExitSpeed(0.0f);
    object.SetExitAngle(0.0f);
    return object;
  }
  bool Held() const { return (m_pBall->m_uRoundFlags & Round::kInCourseObject) != 0; }
  void ExpectThrownFromTheExit() {
    EXPECT_FALSE(Held());
    EXPECT_FALSE(m_pBall->IsSuspended());
    EXPECT_EQ(ExitOf(kAt).x, m_pBall->GetPosition().x);
    EXPECT_EQ(ExitOf(kAt).y, m_pBall->GetPosition().y);
    EXPECT_FLOAT_EQ(5.0f, m_pBall->GetVelocity().x);
    EXPECT_FLOAT_EQ(0.0f, m_pBall->GetVelocity().y);
  }
};

TEST_F(InteractiveObjGeneralTest, DelayZeroReleasesInTheCapturingStep) {
  InteractiveObjGeneral& object = MakeGeneral(0);
  BallAt(EnterOf(kAt));
  m_pBall->SetVelocity(XVector3{40.0f, -30.0f, 0.0f}, true);
  const uint32_t activities = m_pActivities->GetCount();
  Step(object, 16);
  EXPECT_FALSE(object.IsActive());
  EXPECT_EQ(nullptr, object.GetHeldRound());
  EXPECT_EQ(activities, m_pActivities->GetCount());
  // The capture happened: it counted and scored.
  EXPECT_EQ(1u, m_pStats->GetTurnStat(18));
  EXPECT_EQ(1u, Notifications().size());
  ExpectThrownFromTheExit();
}

TEST_F(InteractiveObjGeneralTest, KeepsTheBallUntilTheDeadlineStep) {
  InteractiveObjGeneral& object = MakeGeneral(100);
  BallAt(EnterOf(kAt));
  Step(object, 16);
  ASSERT_TRUE(object.IsActive());
  // The deadline is 116: the step at 112 keeps the ball, the one at 128
  // lets it out.
  for (uint32_t t = 32; t <= 112; t += 16) {
    SCOPED_TRACE(t);
    Step(object, t);
    EXPECT_TRUE(object.IsActive());
    EXPECT_TRUE(Held());
    EXPECT_TRUE(m_pBall->IsSuspended());
  }
  Step(object, 128);
  EXPECT_FALSE(object.IsActive());
  ExpectThrownFromTheExit();
}

TEST_F(InteractiveObjGeneralTest, TakesTheBallAgainWithoutACoolDown) {
  InteractiveObjGeneral& object = MakeGeneral(0);
  // The ball let out and still inside the radius (at the exit, 6 units
  // from the enter point).
  BallAt(EnterOf(kAt));
  Step(object, 16);
  ASSERT_FALSE(object.IsActive());
  Step(object, 32);
  EXPECT_EQ(2u, m_pStats->GetTurnStat(18));
}

TEST_F(InteractiveObjGeneralTest, WithoutAParticleNameThereIsNoEffect) {
  InteractiveObjGeneral& object = MakeGeneral(0);
  EXPECT_EQ(nullptr, object.GetEffect());
  BallAt(EnterOf(kAt));
  Step(object, 16);
  ExpectThrownFromTheExit();
}

}  // namespace interactiveobjgeneraltest
