// The golf camera: the stages and their automatic changes, the green,
// interactive objects, the zoom events of a flight and their replay, the
// framing of each stage, its bounds and zoom indices, and the camera
// manager that makes it.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "CameraTestSupport.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/Trackable.h"

namespace {

using cameratest::CameraFixture;

// Each test gets a RuvaCamera of its own with hand-set bounds. The collision and activity managers
// are made only by the tests that call StandOn or ActivityFor, so the others run without the
// fixture's managers.
class RuvaCameraTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    m_pCamera = ZymCreate<RuvaCamera>();
    m_pCamera->Initialize();
    m_pCamera->m_fBoundsCentreX = 1000.0f;
    m_pCamera->m_fBoundsCentreY = 500.0f;
    m_pCamera->m_fBoundsHalfWidth = 1000.0f;
    m_pCamera->m_fBoundsHalfHeight = 500.0f;
    m_pCamera->InitScene(m_pEngineCamera);
  }
  void TearDown() override {
    // The camera goes first, while the managers still exist, and the collision manager goes before
    // m_pCourse, which it got as a raw pointer and which lives until the fixture itself is
    // destroyed.
    m_pCamera = nullptr;
    m_pActivities = nullptr;
    m_pCollisions = nullptr;
    CameraFixture::TearDown();
  }
  // A collision manager whose every point has the surface kind.
  void StandOn(uint32_t surface) {
    if (!m_pCollisions) {
      m_pCollisions = ZymCreate<CollisionMan>();
      m_pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
      m_pCollisions->SetCourseInfo(m_pCourse.get());
    }
    // Every collision type gets the kind, so it does not matter which type a point of the course
    // has.
    for (auto& t : m_pCourse->m_CollisionTypes) t.m_LandscapeType = surface;
    m_Fake.m_bPlob = true;
  }
  void ActivityFor(Trackable& object) {
    if (!m_pActivities) {
      m_pActivities = ZymCreate<ActivityMan>();
      m_pActivities->Initialize();
    }
    ASSERT_GE(m_pActivities->Register("test", 3, &object), 0);
  }
  ZymPtr<RuvaCamera> m_pCamera;
  ZymPtr<CollisionMan> m_pCollisions;
  std::unique_ptr<RuvaCourseCatalogue::CourseInfo> m_pCourse;
  ZymPtr<ActivityMan> m_pActivities;
};

TEST_F(RuvaCameraTest, AimOnTheGreenBecomesPuttingAtTheClosestLevel) {
  m_pCamera->m_uChosenZoomLevel = 2;
  StandOn(CollisionMan::kGreen);
  m_pCamera->SetStage(RuvaCamera::kStage_Aim);
  EXPECT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Putting);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 200.0f);
  // A second putting stage changes nothing.
  m_pCamera->m_vOffset = XVector3{7.0f, 0.0f, 0.0f};
  // 260 belongs to no zoom level used here, so finding it unchanged shows the distance was not set
  // again; 333 below serves the same way.
  m_pCamera->m_fZoomDistance = 260.0f;
  m_pCamera->SetStage(RuvaCamera::kStage_Putting);
  EXPECT_FLOAT_EQ(m_pCamera->m_vOffset.x, 7.0f);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 260.0f);
  // Off the green, aiming takes the chosen level back, once.
  StandOn(CollisionMan::kFairway);
  m_pCamera->SetStage(RuvaCamera::kStage_Aim);
  EXPECT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 600.0f);
  m_pCamera->m_fZoomDistance = 333.0f;
  m_pCamera->SetStage(RuvaCamera::kStage_Aim);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 333.0f);
}

TEST_F(RuvaCameraTest, InteractiveObjectsHoldTheBallAndLetItFly) {
  m_pCamera->m_uChosenZoomLevel = 2;
  m_pCamera->SetInteractiveObjectActivated(1, false);
  // SetStage(2) after level 1 picks the chosen level.
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 600.0f);
  // While an object is active the flight is held back: the request is remembered, and IsBallFlying
  // turns true on deactivation without a second SetBallFlying. The next UpdateStage then starts
  // the flight.
  m_pCamera->SetBallFlying();
  EXPECT_FALSE(m_pCamera->IsBallFlying());
  m_Fake.m_bPlob = true;
  m_pCamera->UpdateStage();
  EXPECT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
  m_pCamera->SetInteractiveObjectDeactivated();
  EXPECT_TRUE(m_pCamera->IsBallFlying());
  m_pCamera->UpdateStage();
  EXPECT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_BallFlying);
  // Leaving the flight clears the flag.
  m_pCamera->SetStage(RuvaCamera::kStage_Aim);
  EXPECT_FALSE(m_pCamera->IsBallFlying());
}

TEST_F(RuvaCameraTest, AFlightRecordsAtMostThirtyOneZoomEventsOnePerStep) {
  // The camera turns hits counted by the fake into events, at most one a step, so 100 hits keep it
  // supplied for all 40 steps and only the cap of 31 stops it.
  m_Fake.m_uSheep = 100;
  m_pCamera->SetStage(RuvaCamera::kStage_BallFlying);
  for (uint32_t step = 1; step <= 40; ++step) {
    m_pCamera->LogicUpdate(1000 + 16 * step);
    ASSERT_EQ(m_pCamera->GetZoomEventCount(), std::min(step, 31u)) << step;
  }
  EXPECT_EQ(m_pCamera->GetZoomEvent(0).m_uTime, 1016u);
  // The last event is the one of step 31, 1000 + 16 * 31 = 1496; steps 32 to 40 leave the list as
  // it is.
  EXPECT_EQ(m_pCamera->GetZoomEvent(30).m_uTime, 1000u + 16u * 31u);
  EXPECT_EQ(m_pCamera->GetZoomEvent(30).m_fPercent, 0.0f);
  // No new hits, no new events.
  m_pCamera->SetAimNewPreview();
  EXPECT_EQ(m_pCamera->GetZoomEventCount(), 0u);
  m_Fake.m_uSheep = 1;
  m_pCamera->SetStage(RuvaCamera::kStage_BallFlying);
  for (uint32_t step = 1; step <= 5; ++step) m_pCamera->LogicUpdate(2000 + 16 * step);
  EXPECT_EQ(m_pCamera->GetZoomEventCount(), 1u);
}

TEST_F(RuvaCameraTest, ReplayClosesInBeforeEachEventAndBlendsTheDistanceSlowly) {
  m_Fake.m_uSheep = 1;
  m_pCamera->SetStage(RuvaCamera::kStage_BallFlying);
  m_pCamera->LogicUpdate(5000);
  ASSERT_EQ(m_pCamera->GetZoomEventCount(), 1u);
  m_pCamera->SetReplayCamBegin();
  EXPECT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Replay);
  // Half of the replay zoom 0.7 * 200 + 0.3 * 600 = 320, whose full value is set once the event's
  // window has passed.
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 160.0f);
  StartReplay();
  m_Fake.m_bPlob = true;
  m_pCamera->SetBallFlying();
  // The replay's distance moves a tenth of the way each step.
  const float before = m_pCamera->m_vDesired.z;
  m_pCamera->LogicUpdate(4000);
  EXPECT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_BallFlying);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.z, 0.1f * 160.0f + 0.9f * before);
  // 600 ms before the event: level-0 distance; 600 ms after: back.
  // The flight's held-zoom step has clamped the halved replay zoom up to
  // the closest level.
  m_pCamera->LogicUpdate(4399);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 200.0f);
  // 450 is set by hand so that the switch is visible: the update at 4400, exactly 600 before the
  // event at 5000, puts it back to 200.
  m_pCamera->m_fZoomDistance = 450.0f;
  m_pCamera->LogicUpdate(4400);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 200.0f);
  // Within the window the distance is left alone, so the 250 survives 5600, the last moment that
  // still belongs to it. At 5601 the replay zoom of 320 is set.
  m_pCamera->m_fZoomDistance = 250.0f;
  m_pCamera->LogicUpdate(5600);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 250.0f);
  // The return is to the replay zoom, not halved.
  m_pCamera->LogicUpdate(5601);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 0.7f * 200.0f + 0.3f * 600.0f);
  // A new preview during the replay keeps the events.
  m_pCamera->SetAimNewPreview();
  EXPECT_EQ(m_pCamera->GetZoomEventCount(), 1u);
}

TEST_F(RuvaCameraTest, LiveDistanceBlendsAlmostAtOnce) {
  // Live, a step takes 99 hundredths of the new distance: 198 + 4 = 202, against a tenth in a
  // replay.
  m_pCamera->m_vDesired.z = 400.0f;
  m_pCamera->LogicUpdate(16);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.z, 0.99f * 200.0f + 0.01f * 400.0f);
}

TEST_F(RuvaCameraTest, AimFramesAheadOfTheCreatureByClub) {
  m_Fake.m_bPlob = true;
  m_pCamera->SetStage(RuvaCamera::kStage_Aim);
  m_pCamera->m_uFlags |= Camera::kFlag_Track;
  struct Case {
    uint32_t club, facing;
    float dx;
  };
  // Facing 1 moves the frame to the right, facing 0 to the left: club 0 gives 900 + 100 = 1000,
  // club 1 gives 900 - 90 = 810. Each club tried also lifts the frame by 20.
  for (const Case& c :
       {Case{0, 1, 100.0f}, Case{1, 0, -90.0f}, Case{2, 1, 60.0f}, Case{3, 0, -50.0f}, Case{4, 1, 0.0f}}) {
    m_Fake.m_uClub = c.club;
    m_Fake.m_uFacing = c.facing;
    m_pCamera->m_vTarget = XVector3{900.0f, 400.0f, 0.0f};
    m_pCamera->LogicUpdate(16);
    EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 900.0f + c.dx) << c.club;
    EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.y, 420.0f) << c.club;
  }
  // Beside an active object: 90 to its side and 80 up; a warp 30 down.
  m_pCamera->SetInteractiveObjectActivated(0, false);
  // The creature still faces right from the loop, so the side comes from the first argument: 0
  // gives 900 - 90 = 810, and the height is 400 + 80 = 480.
  m_pCamera->LogicUpdate(16);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 810.0f);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.y, 480.0f);
  m_pCamera->SetInteractiveObjectActivated(1, true);
  m_pCamera->LogicUpdate(16);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 900.0f);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.y, 370.0f);
}

// Putting frames a point 50 ahead of where the golfer stands: from the
// anchor when not tracking (a golf turn never tracks), so that step after
// step the frame stays put instead of sliding 50 further each time.
TEST_F(RuvaCameraTest, PuttingFramesFiftyAheadOfTheAnchorStepAfterStep) {
  StandOn(CollisionMan::kGreen);
  m_pCamera->SetStage(RuvaCamera::kStage_Aim);
  ASSERT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Putting);
  m_pCamera->m_uFlags &= ~Camera::kFlag_Track;
  m_pCamera->m_vAnchor = XVector3{900.0f, 400.0f, 0.0f};
  for (const uint32_t facing : {1u, 0u}) {
    m_Fake.m_uFacing = facing;
    for (uint32_t step = 1; step <= 20; ++step) {
      m_pCamera->LogicUpdate(16 * step);
      ASSERT_FLOAT_EQ(m_pCamera->m_vDesired.x, facing == 1 ? 950.0f : 850.0f) << step;
      // Putting adds no lift, unlike the 20 of aiming.
      ASSERT_FLOAT_EQ(m_pCamera->m_vDesired.y, 400.0f) << step;
    }
  }
  // Tracking frames ahead of the target instead.
  m_pCamera->m_uFlags |= Camera::kFlag_Track;
  m_pCamera->m_vTarget = XVector3{700.0f, 300.0f, 0.0f};
  m_pCamera->LogicUpdate(16);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 650.0f);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.y, 300.0f);
}

TEST_F(RuvaCameraTest, FlightFollowsTheGolfBallAmongSeveralAndKeepsItsLastPlace) {
  Trackable other, ball;
  other.m_Position = XVector3{300.0f, 200.0f, 0.0f};
  ball.m_Position = XVector3{700.0f, 350.0f, 0.0f};
  ActivityFor(other);
  ActivityFor(ball);
  m_pCamera->SetCameraMode(Camera::kMode_Follow);
  m_pCamera->SetStage(RuvaCamera::kStage_BallFlying);
  // The ID picks the ball although it was registered second; with -1 no ball is named and the
  // frame falls to the other object at 300.
  m_Fake.m_nBall = (int32_t)ball.GetID();
  m_pCamera->LogicUpdate(16);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 700.0f);
  m_Fake.m_nBall = -1;
  m_pCamera->LogicUpdate(32);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 300.0f);
  // Without an activity manager no object can be looked up, so the frame stays on the place kept
  // in m_vLastBall. This also drops the manager before the two local objects registered with it go
  // out of scope.
  m_pActivities = nullptr;
  m_pCamera->LogicUpdate(48);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 300.0f);
  EXPECT_FLOAT_EQ(m_pCamera->m_vLastBall.y, 200.0f);
}

TEST_F(RuvaCameraTest, ScrollSpeedsTheSmoothingAndZoomIndicesPastNine) {
  m_Fake.m_bPlob = true;
  m_pCamera->SetStage(RuvaCamera::kStage_Aim);
  m_pCamera->m_Pad.m_Axes[0] = 100;
  m_pCamera->ProcessInput(16, 0, 0);
  EXPECT_TRUE(m_pCamera->m_uFlags & Camera::kFlag_Scrolled);
  m_pCamera->m_Pad.m_Axes[0] = 0;
  m_pCamera->LogicUpdate(16);
  // A scrolling step raises the smoothing to 0.4; the next step without scrolling lowers it by
  // 0.01 to 0.39.
  EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothing, 0.4f);
  m_pCamera->ProcessInput(32, 0, 0);
  m_pCamera->LogicUpdate(32);
  EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothing, 0.39f);
  ASSERT_FALSE(m_Fake.m_PointerFrames.empty());
  EXPECT_EQ(m_Fake.m_PointerFrames.back(), 0u);

  struct Case {
    uint32_t level;
    float distance;
  };
  // Levels 3 and 9 give the same 600 as level 2, while 10 gives 100, nearer than level 0.
  for (const Case& c : {Case{0, 200.0f}, Case{1, 400.0f}, Case{3, 600.0f}, Case{9, 600.0f}, Case{10, 100.0f}}) {
    m_pCamera->SetZoomLevelIndex(c.level);
    EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, c.distance) << c.level;
  }
}

TEST_F(RuvaCameraTest, DraggingWithTheSecondaryButtonMovesTheViewAgainstTheMouse) {
  m_Fake.m_bPlob = true;
  m_pCamera->SetStage(RuvaCamera::kStage_Aim);
  m_pCamera->m_fMarginX = 500.0f;
  m_pCamera->m_Pad.m_uHeld = 0x20000;
  m_pCamera->m_Pad.m_nMouseDX = 2;
  m_pCamera->ProcessInput(16, 0, 0);
  // k = -(0 + 2): sx = 7 * -4 = -28, 0.04 a unit.
  EXPECT_NEAR(m_pCamera->m_vOffset.x, -1.12f, 1e-4f);
  EXPECT_EQ(m_Fake.m_PointerFrames.back(), 1u);
  // Only scrolling right is allowed now, and the drag pulls left, so the second step adds nothing
  // and the offset stays at -1.12.
  m_pCamera->m_uAllowedScroll = Camera::kScrollRight;
  m_pCamera->ProcessInput(32, 0, 0);
  EXPECT_NEAR(m_pCamera->m_vOffset.x, -1.12f, 1e-4f);
}

// A player who looked around with the look keys and then aims (Up or Down)
// or starts the stroke (fire) sees the golfer again: the view's offset goes
// back to 0, unless a look key is still held. Other keys leave the view
// where it was looked to.
TEST_F(RuvaCameraTest, AimingAfterALookBringsTheViewBack) {
  // held and pressed are separate because fire counts only at the step it goes down: pressed and
  // held brings the view back, held alone does not. Up and Down act while held.
  struct Case {
    const char* name;
    uint32_t held, pressed;
    int8_t look;
    bool bBack;
  };
  const Case cases[] = {
      {"up", 0x8, 0, 0, true},
      {"down", 0x20, 0, 0, true},
      {"fire pressed", 0x800, 0x800, 0, true},
      {"fire held on", 0x800, 0, 0, false},
      {"left", 0x40, 0x40, 0, false},
      {"zoom in", 0x80, 0x80, 0, false},
      {"nothing", 0, 0, 0, false},
      {"up with the look key held", 0x8, 0, 100, false},
  };
  m_Fake.m_bPlob = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pCamera->SetStage(RuvaCamera::kStage_Aim);
    m_pCamera->m_fMarginX = 500.0f;
    // The cases share one camera, so view, offset and buttons are put back by hand before each.
    m_pCamera->m_vDesired = XVector3{1000.0f, 500.0f, 400.0f};
    m_pCamera->m_vOffset = XVector3{0.0f, 0.0f, 0.0f};
    m_pCamera->m_Pad.m_uHeld = m_pCamera->m_Pad.m_uPressed = 0;
    m_pCamera->m_Pad.m_Axes[0] = 100;
    m_pCamera->ProcessInput(16, 0, 0);
    // Makes sure the view has really moved, 100 * 0.04 = 4, before the second step tests its
    // return.
    ASSERT_NEAR(m_pCamera->m_vOffset.x, 4.0f, 1e-4f);
    m_pCamera->m_Pad.m_Axes[0] = c.look;
    m_pCamera->m_Pad.m_uHeld = c.held;
    m_pCamera->m_Pad.m_uPressed = c.pressed;
    m_pCamera->ProcessInput(32, 0, 0);
    // With the look key still held the second step adds another 4, giving 8; otherwise the offset
    // is either 0 or the old 4.
    EXPECT_NEAR(m_pCamera->m_vOffset.x, c.bBack ? 0.0f : (c.look ? 8.0f : 4.0f), 1e-4f);
  }
}

TEST_F(RuvaCameraTest, GolfBoundsKeepTheDistanceAtLeast160) {
  MakeLand(1024, 512);
  const float w = 1024 * 0.24f, h = 512 * 0.24f;
  for (float z : {0.0f, 120.0f, 300.0f}) {
    m_pCamera->m_vDesired.z = z;
    m_pCamera->SetBoundsToLandscape();
    EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.z, std::max(z, 160.0f));
  }
  EXPECT_FLOAT_EQ(m_pCamera->m_fBoundsHalfWidth, w * 0.5f + 150.0f);
  EXPECT_FLOAT_EQ(m_pCamera->m_fBoundsHalfHeight, h + 100.0f);
  // The bounds are centred 20 above h with a half height of h + 100, so they run from -80 up to 2
  // * h + 120.
  EXPECT_FLOAT_EQ(m_pCamera->m_fBoundsCentreY, h + 20.0f);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().z, 300.0f);
}

TEST_F(RuvaCameraTest, TheIntroIsShownFromItsPointAndEndsInAim) {
  m_Fake.m_bIntro = true;
  m_pCamera->SetIntroBegin();
  m_pCamera->m_vIntroPoint = XVector3{1200.0f, 600.0f, 0.0f};
  m_pCamera->m_fGraphicalZoom = 250.0f;
  // GraphicUpdate takes the view straight from the intro point and m_fGraphicalZoom, in one call
  // with no blending, while LogicUpdate decides when the intro ends.
  m_pCamera->GraphicUpdate(10);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().x, 1200.0f);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().z, 250.0f);
  m_pCamera->LogicUpdate(16);
  EXPECT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_LevelIntro);
  m_Fake.m_bIntro = false;
  m_pCamera->LogicUpdate(32);
  EXPECT_EQ(m_pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
}

TEST_F(RuvaCameraTest, TheManagerMakesOneGolfCameraAndPassesItInput) {
  ZymPtr<CameraMan> pMan(ZymCreate<CameraMan>());
  EXPECT_EQ(CameraMan::c_pTheInstance, pMan.Get());
  pMan->Initialize();
  ASSERT_TRUE(pMan->GetCamera());
  EXPECT_EQ(CameraMan::GetTheCamera(), pMan->GetCamera());
  EXPECT_EQ(pMan->GetFirstChild(), pMan->GetCamera());
  pMan->SetCamera(m_pEngineCamera);
  EXPECT_EQ(pMan->GetCamera()->GetEngineCamera(), m_pEngineCamera.Get());
  pMan->GetCamera()->SetStage(RuvaCamera::kStage_Aim);
  // The button counts when it is released, and the manager's ProcessInput passes the step on to
  // its camera, whose level becomes 1.
  pMan->GetCamera()->m_Pad.m_uReleased = Camera::kPad_ZoomOut;
  pMan->ProcessInput(100, 0, 0);
  EXPECT_EQ(pMan->GetCamera()->m_uZoomLevel, 1u);
  // Clearing pMan must destroy the manager for the instance pointer to become null, so nothing
  // else may still hold a reference to it.
  pMan->CleanUp();
  m_pEngineCamera = nullptr;
  pMan = nullptr;
  EXPECT_EQ(CameraMan::c_pTheInstance, nullptr);
}

}  // namespace
