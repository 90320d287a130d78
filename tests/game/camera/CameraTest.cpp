// The game camera: zoom taps and held zoom, the distance cap against the
// bounds, the shake, scrolling and its allowed directions, the modes, the
// bounds taken from the landscape and the snapshot record.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "CameraTestSupport.h"
#include "camera/Camera.h"
#include "core/GameOptions.h"
#include "landscape/RandomLandscape.h"
#include "sound/BaseSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace {

using cameratest::CameraFixture;

// Drives a Camera through direct field writes and single calls, then checks its fields and the
// position it gives the engine camera. Each test starts with a fresh camera in known bounds; input
// comes from fake pad state and from the fake neighbours of the base fixture, while time is passed
// in as plain millisecond values. ProcessInput handles taps and scrolling, UpdateZoom handles held
// zoom, and LogicUpdate turns the desired point, the zoom distance and the bounds into a position.
// Tests that expect an exact position set m_bSnap before LogicUpdate, as otherwise smoothing
// covers just part of the way. The last tests write the state to a byte record, decode it
// separately and read it back.
class GameCameraTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    m_pCamera = ZymCreate<Camera>();
    m_pCamera->Initialize();
    // Bounds 1000 x 600 around (500, 300).
    SetBounds(500.0f, 300.0f, 500.0f, 300.0f);
    m_pCamera->InitScene(m_pEngineCamera);
    m_pGenerator = ZymCreate<RandomLandscape>();
  }
  // The camera and the generator go before the base fixture releases the engine camera that
  // InitScene was given.
  void TearDown() override {
    m_pCamera = nullptr;
    m_pGenerator = nullptr;
    CameraFixture::TearDown();
  }
  // Takes a centre and half extents, not corners: (500, 300, 500, 300) spans 0 to 1000 in x and 0
  // to 600 in y.
  void SetBounds(float cx, float cy, float hw, float hh) {
    m_pCamera->m_fBoundsCentreX = cx;
    m_pCamera->m_fBoundsCentreY = cy;
    m_pCamera->m_fBoundsHalfWidth = hw;
    m_pCamera->m_fBoundsHalfHeight = hh;
  }
  // Fakes the pad state of buttons that have just gone up. The state stays until a test changes
  // it, so each further ProcessInput call counts as another tap.
  void Release(uint32_t buttons) {
    m_pCamera->m_Pad.m_uReleased = buttons;
    m_pCamera->m_Pad.m_uHeld = 0;
  }
  ZymPtr<Camera> m_pCamera;
  // The random landscape generator, whose mask family decides whether a
  // zoom-in tap closes in (any family but the tall cavern).
  ZymPtr<RandomLandscape> m_pGenerator;
};

TEST_F(GameCameraTest, StartsAtTheClosestLevelOutOfComparedSnapshots) {
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 0u);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 200.0f);
  EXPECT_EQ(m_pCamera->m_nTrackedId, -1);
  EXPECT_EQ(m_pCamera->m_uAllowedScroll, 15u);
  // The argument picks the kind of snapshot: the camera takes part in kind 1 and stays out of kind
  // 2.
  EXPECT_TRUE(m_pCamera->IsSelectedForSnapshot(1));
  EXPECT_FALSE(m_pCamera->IsSelectedForSnapshot(2));
  ASSERT_TRUE(m_pCamera->GetZoomInSound());
  ASSERT_TRUE(m_pCamera->GetZoomOutSound());
  // 27 four-byte values and one closing byte: 27 * 4 + 1 = 109. The layout test below checks the
  // same size.
  EXPECT_EQ(m_pCamera->GetDataSize(), 109u);
}

TEST_F(GameCameraTest, TapsMoveOneLevelWithASoundAndStopAtTheEnds) {
  // A tap at level 0 keeps the level silently and drops a held distance.
  m_pCamera->m_fZoomDistance = 230.0f;
  Release(Camera::kPad_ZoomIn);
  // No press time is set in this test, so the time passed in is also the time since the press: 300
  // is within the 350 ms of a tap.
  m_pCamera->ProcessInput(300, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 0u);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 200.0f);
  EXPECT_EQ(m_pCamera->GetZoomInSound()->m_bPlaying, 0);
  // Out twice, then out again at level 2.
  Release(Camera::kPad_ZoomOut);
  m_pCamera->ProcessInput(100, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 1u);
  EXPECT_EQ(m_pCamera->GetZoomOutSound()->m_bPlaying, 1);
  m_pCamera->ProcessInput(100, 0, 0);
  // Cleared by hand, so that the flag would show a sound started by the next tap, which finds the
  // level already at its end.
  m_pCamera->GetZoomOutSound()->m_bPlaying = 0;
  m_pCamera->ProcessInput(100, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 2u);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 600.0f);
  EXPECT_EQ(m_pCamera->GetZoomOutSound()->m_bPlaying, 0);
  // A release later than 350 ms after the press is no tap.
  Release(Camera::kPad_ZoomIn);
  m_pCamera->ProcessInput(351, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 2u);
  // Exactly 350 ms still counts as a tap, so the level goes from 2 to 1.
  m_pCamera->ProcessInput(350, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 1u);
  // The tall cavern, and no random landscape generator at all, keep the
  // level; another family closes in again.
  m_pGenerator->SetFamilyAndFlagsForTest(RandomLandscape::kFamilyTallCavern, 0);
  m_pCamera->ProcessInput(10, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 1u);
  // The camera is never handed the generator; dropping this reference is what leaves it none to
  // find.
  m_pGenerator = nullptr;
  m_pCamera->ProcessInput(10, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 1u);
  m_pGenerator = ZymCreate<RandomLandscape>();
  m_pGenerator->SetFamilyAndFlagsForTest(RandomLandscape::kFamilyTallCavern - 1, 0);
  m_pCamera->ProcessInput(10, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 0u);
  // Input taken away: nothing at all.
  m_pCamera->m_uZoomLevel = 1;
  // The zoom-in release is still set and the family allows closing in, so the block alone keeps
  // the level at 1.
  m_Fake.m_bBlocked = true;
  m_pCamera->ProcessInput(10, 0, 0);
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 1u);
}

TEST_F(GameCameraTest, HoldingMovesFivePerStepAndSettlesOnTheNearestLevel) {
  m_pCamera->m_Pad.m_uHeld = Camera::kPad_ZoomOut;
  m_pCamera->m_uZoomOutPressTime = 1000;
  // 350 ms after the press is still within a tap, so the distance must not move yet; the next
  // call, 16 ms later, makes the first step.
  m_pCamera->UpdateZoom(1350);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 200.0f);
  for (uint32_t step = 1; step <= 20; ++step) {
    m_pCamera->UpdateZoom(1350 + 16 * step);
    EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 200.0f + 5.0f * (float)step);
  }
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 0u);
  // 200 more steps of 5 would reach 300 + 1000 = 1300, so the distance must stop at the far limit
  // of 600.
  for (uint32_t step = 0; step < 200; ++step) m_pCamera->UpdateZoom(2000 + 16 * step);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 600.0f);
  // Zoom in wins over zoom out when both are held.
  m_pCamera->m_Pad.m_uHeld = Camera::kPad_ZoomOut | Camera::kPad_ZoomIn;
  m_pCamera->m_uZoomInPressTime = 1000;
  // One call moves one step of 5, from 600 to 595, although the clock jumps by several seconds:
  // the movement goes by calls, not by elapsed time.
  m_pCamera->UpdateZoom(9000);
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 595.0f);

  m_pCamera->m_Pad.m_uHeld = 0;
  struct Case {
    float distance;
    uint32_t level;
    float clamped;
  };
  // With nothing held, the level follows the distance. The switches lie at 300 and 500, and a
  // distance exactly on one takes the closer level. The distance is not pulled to its level, just
  // clamped to 200..600: 301 stays 301 with level 1, while 900 becomes 600.
  for (const Case& c :
       {Case{100.0f, 0, 200.0f}, Case{299.0f, 0, 299.0f}, Case{300.0f, 0, 300.0f}, Case{301.0f, 1, 301.0f},
        Case{500.0f, 1, 500.0f}, Case{501.0f, 2, 501.0f}, Case{900.0f, 2, 600.0f}}) {
    m_pCamera->m_fZoomDistance = c.distance;
    m_pCamera->UpdateZoom(9000);
    EXPECT_EQ(m_pCamera->m_uZoomLevel, c.level) << c.distance;
    EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, c.clamped) << c.distance;
  }
}

TEST_F(GameCameraTest, DistanceIsCappedByTheBoundsAndTheViewCentred) {
  // Bounds 300 x 120: the frustum (1 x 0.6) fits them at min(300, 200).
  SetBounds(150.0f, 60.0f, 150.0f, 60.0f);
  m_pCamera->m_vDesired = XVector3{40.0f, 100.0f, 0.0f};
  m_pCamera->m_fZoomDistance = 600.0f;
  // Snapping places the camera at its goal in one update, so the exact values below do not depend
  // on the smoothing factor.
  m_pCamera->m_bSnap = 1;
  m_pCamera->LogicUpdate(16);
  const XVector3 p = m_pEngineCamera->GetPosition();
  EXPECT_FLOAT_EQ(p.z, 200.0f);
  // At distance 200 the view is 0.6 * 200 = 120 high, as high as the bounds, so y has no room and
  // the desired 100 gives way to the centre.
  EXPECT_FLOAT_EQ(p.y, 60.0f);
  // x keeps (300 - 200) / 2 = 50 of room each side of the centre.
  EXPECT_FLOAT_EQ(m_pCamera->m_fMarginX, 50.0f);
  EXPECT_NEAR(m_pCamera->m_fMarginY, 0.0f, 1e-4f);
  // The centre 150 less the room of 50 gives 100 as the smallest x, so the desired 40 is pulled up
  // to it.
  EXPECT_FLOAT_EQ(p.x, 100.0f);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetLookAt().z, 199.0f);
}

// The game's own frustum gives Top below Bottom (Top maps to the lower
// edge of normalised y): the view's height is the same, and the camera
// frames and caps as it does with the sides the other way round.
TEST_F(GameCameraTest, AFrustumWithTopBelowBottomSizesTheViewTheSame) {
  // The negative height puts Top at -0.3 and Bottom at 0.3. Used with its sign, it would make the
  // height cap 120 / -0.6 = -200 instead of 200.
  ZymPtr<IXCamera> pFlipped = cameratest::NewEngineCamera(1.0f, -0.6f);
  ASSERT_TRUE(pFlipped);
  ASSERT_LT(pFlipped->GetFrustum().Top, pFlipped->GetFrustum().Bottom);
  m_pCamera->InitScene(pFlipped);
  SetBounds(150.0f, 60.0f, 150.0f, 60.0f);
  m_pCamera->m_vDesired = XVector3{40.0f, 100.0f, 0.0f};
  m_pCamera->m_fZoomDistance = 600.0f;
  m_pCamera->m_bSnap = 1;
  m_pCamera->LogicUpdate(16);
  const XVector3 p = pFlipped->GetPosition();
  EXPECT_FLOAT_EQ(p.z, 200.0f);
  EXPECT_FLOAT_EQ(p.y, 60.0f);
  EXPECT_FLOAT_EQ(p.x, 100.0f);
  // Moved on from where it was placed, towards a new framed point.
  m_pCamera->m_bSnap = 0;
  m_pCamera->m_vDesired = XVector3{250.0f, 60.0f, 200.0f};
  m_pCamera->LogicUpdate(32);
  // The goal is x = 200, the centre 150 plus the room of 50. How far one smoothed update gets
  // depends on the factor, so just the direction is checked.
  EXPECT_GT(pFlipped->GetPosition().x, 100.0f);
}

TEST_F(GameCameraTest, SmoothingCoversItsShareOfTheWay) {
  m_pCamera->m_vDesired = XVector3{500.0f, 300.0f, 200.0f};
  m_pCamera->m_bSnap = 1;
  m_pCamera->LogicUpdate(16);
  ASSERT_FLOAT_EQ(m_pEngineCamera->GetPosition().x, 500.0f);
  m_pCamera->m_vDesired.x = 600.0f;
  // Read before the update, because LogicUpdate lowers the factor first and then uses the lowered
  // value for the same move.
  const float f = m_pCamera->m_fSmoothing;
  m_pCamera->LogicUpdate(32);
  // The whole view fits the (fallback) screen: the factor sinks to 0.09.
  const float f2 = std::max(f - 0.01008f, 0.09f);
  EXPECT_FLOAT_EQ(m_pCamera->m_fSmoothing, f2);
  // The new position mixes the goal and the old position: a factor of 0.09 would give 0.09 * 600 +
  // 0.91 * 500 = 509.
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().x, f2 * 600.0f + (1.0f - f2) * 500.0f);
}

TEST_F(GameCameraTest, AShakeOfTenIsGoneAfterTwentyFiveSteps) {
  m_pCamera->ApplyShake(6.0f);
  m_pCamera->ApplyShake(6.0f);
  // Shakes add up but are capped: 6 + 6 gives 10, not 12.
  EXPECT_FLOAT_EQ(m_pCamera->m_fShake, 10.0f);
  m_pCamera->m_vDesired = XVector3{500.0f, 300.0f, 250.0f};
  m_pCamera->m_fZoomDistance = 250.0f;
  m_pCamera->m_bSnap = 1;
  m_pCamera->LogicUpdate(16);
  bool bMoved = false;
  // The update above was step 1, so the loop runs the other 24 of the 25. The shake must still be
  // above zero before each of them.
  for (uint32_t step = 2; step <= 25; ++step) {
    const float shake = m_pCamera->m_fShake;
    ASSERT_GT(shake, 0.0f) << step;
    // Set again before each update, so that the distance from (500, 300) comes from the shake and
    // not from smoothing.
    m_pCamera->m_bSnap = 1;
    m_pCamera->LogicUpdate(16 * step);
    const XVector3 p = m_pEngineCamera->GetPosition();
    // The reach of the shake scales with the camera distance over 250; at distance 250 it equals
    // the shake value itself.
    const float a = shake * 250.0f / 250.0f;
    EXPECT_LE(std::fabs(p.x - 500.0f), a) << step;
    EXPECT_LE(std::fabs(p.y - 300.0f), a) << step;
    bMoved = bMoved || p.x != 500.0f;
  }
  // The limits above would also hold for a camera that never moved, so at least one step must have
  // left x = 500.
  EXPECT_TRUE(bMoved);
  EXPECT_EQ(m_pCamera->m_fShake, 0.0f);
  m_pCamera->m_bSnap = 1;
  m_pCamera->LogicUpdate(16 * 26);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().x, 500.0f);
}

TEST_F(GameCameraTest, ScrollingClampsOnTheSideItMovesTo) {
  m_pCamera->m_vDesired = XVector3{500.0f, 300.0f, 200.0f};
  // The margins are set by hand because no LogicUpdate runs here to work them out.
  m_pCamera->m_fMarginX = 100.0f;
  m_pCamera->m_fMarginY = 50.0f;
  m_pCamera->m_Pad.m_Axes[0] = 127;
  m_pCamera->m_Pad.m_Axes[1] = -127;
  m_pCamera->ProcessInput(10, 0, 0);
  // Full deflection of 127 gives 127 * 0.04 = 5.08. The second axis counts the other way: -127
  // raises y.
  EXPECT_NEAR(m_pCamera->m_vOffset.x, 5.08f, 1e-4f);
  EXPECT_NEAR(m_pCamera->m_vOffset.y, 5.08f, 1e-4f);
  EXPECT_TRUE(m_pCamera->m_uFlags & Camera::kFlag_Scrolled);
  // An offset pushed beyond the left bound: scrolling right starts at it.
  m_pCamera->m_vOffset.x = -300.0f;
  m_pCamera->m_Pad.m_Axes[1] = 0;
  m_pCamera->ProcessInput(10, 0, 0);
  // The desired x is the centre of the bounds, so a margin of 100 allows offsets from -100 to 100.
  // One step from -300 would reach just -294.92; the limit of -100 is taken instead.
  EXPECT_FLOAT_EQ(m_pCamera->m_vOffset.x, -100.0f);
  // ResetOffset keeps the offset while the stick is deflected.
  m_pCamera->ResetOffset();
  // One deflected axis is enough to keep the offset, as the other is at rest here.
  EXPECT_FLOAT_EQ(m_pCamera->m_vOffset.x, -100.0f);
  m_pCamera->m_Pad.m_Axes[0] = 0;
  m_pCamera->ResetOffset();
  EXPECT_EQ(m_pCamera->m_vOffset.x, 0.0f);
}

TEST_F(GameCameraTest, AllowedScrollDirectionsFromAHudPoint) {
  struct Case {
    float x, y;
    uint32_t allowed;
  };
  // Bits 1 and 2 stand for points left of x = 105 and right of 375, bits 4 and 8 for y below 60
  // and above 212. The limits themselves allow nothing, as (105, 60) shows, and a corner sets two
  // bits: (104.9, 212.1) gives 1 | 8.
  for (const Case& c : {Case{10.0f, 10.0f, 1u | 4u}, Case{470.0f, 260.0f, 2u | 8u}, Case{240.0f, 136.0f, 0u},
                        Case{105.0f, 60.0f, 0u}, Case{104.9f, 212.1f, 1u | 8u}, Case{375.1f, 136.0f, 2u}}) {
    m_pCamera->SetAllowCameraScroll(XVector3{c.x, c.y, 0.0f});
    EXPECT_EQ(m_pCamera->m_uAllowedScroll, c.allowed) << c.x << "," << c.y;
  }
}

TEST_F(GameCameraTest, ModeTwoCentresOnlyWhenEntered) {
  m_pCamera->m_vDesired = XVector3{10.0f, 20.0f, 200.0f};
  m_pCamera->SetCameraMode(Camera::kMode_StaticCentred);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 500.0f);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.y, 300.0f);
  m_pCamera->m_vDesired = XVector3{10.0f, 20.0f, 200.0f};
  // The mode is already set, so this call must leave the desired point alone; centring again would
  // put x back to 500.
  m_pCamera->SetCameraMode(Camera::kMode_StaticCentred);
  EXPECT_FLOAT_EQ(m_pCamera->m_vDesired.x, 10.0f);
}

TEST_F(GameCameraTest, FollowModeFramesTheTargetAndOtherwiseStaysStill) {
  m_pCamera->SetCameraMode(Camera::kMode_Follow);
  m_pCamera->m_vDesired = XVector3{400.0f, 250.0f, 200.0f};
  m_pCamera->m_bSnap = 1;
  m_pCamera->LogicUpdate(16);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().x, 400.0f);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().y, 250.0f);
  // The flag switches the framed point from m_vDesired to m_vTarget. At distance 200 the view is
  // 200 x 120, so both points lie far enough inside the bounds not to be clamped.
  m_pCamera->m_uFlags |= Camera::kFlag_Track;
  m_pCamera->m_vTarget = XVector3{620.0f, 330.0f, 0.0f};
  m_pCamera->m_bSnap = 1;
  m_pCamera->LogicUpdate(32);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().x, 620.0f);
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().y, 330.0f);
}

TEST_F(GameCameraTest, BoundsFromTheLandscape) {
  MakeLand(1024, 512);
  m_pCamera->m_vOffset = XVector3{3.0f, 4.0f, 0.0f};
  m_pCamera->SetBoundsToLandscape();
  const float w = 1024 * 0.24f, h = 512 * 0.24f;
  EXPECT_FLOAT_EQ(m_pCamera->m_fBoundsHalfWidth, w * 0.5f);
  // With h = 122.88 the bounds reach from 112.88 - 172.88 = -60 to 112.88 + 172.88 = 285.76 in y,
  // well beyond the land on both sides.
  EXPECT_FLOAT_EQ(m_pCamera->m_fBoundsHalfHeight, h + 50.0f);
  EXPECT_FLOAT_EQ(m_pCamera->m_fBoundsCentreX, w * 0.5f);
  EXPECT_FLOAT_EQ(m_pCamera->m_fBoundsCentreY, h - 10.0f);
  EXPECT_EQ(m_pCamera->m_vOffset.x, 0.0f);
  // No LogicUpdate has run: setting the bounds moves the engine camera itself.
  EXPECT_FLOAT_EQ(m_pEngineCamera->GetPosition().x, w * 0.5f);
}

TEST_F(GameCameraTest, ZoomIndicesPastTheTableReadAsTheFarthest) {
  for (uint32_t level : {2u, 3u, 9u, 40u}) {
    m_pCamera->SetZoomLevelIndex(level);
    EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 600.0f) << level;
  }
  m_pCamera->SetZoomLevelPercent(0.3f);
  // The share runs linearly from the closest to the farthest distance: 140 + 180 = 320.
  EXPECT_FLOAT_EQ(m_pCamera->m_fZoomDistance, 0.7f * 200.0f + 0.3f * 600.0f);
}

// The snapshot record read back with independent little-endian decoding.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as a plain
  // int would not fit. The caller must keep at + 3 inside the buffer.
  return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
float FloatAt(const std::vector<uint8_t>& b, size_t at) {
  const uint32_t u = U32At(b, at);
  float f;
  // Copying the bits keeps the value exact, so the floats can be compared with EXPECT_EQ.
  std::memcpy(&f, &u, 4);
  return f;
}

TEST_F(GameCameraTest, SnapshotRecordLayoutAndRestore) {
  // Nearly all fields get values of their own, so that two fields swapped in the record would show
  // up.
  m_pCamera->m_uLogicTime = 0x01020304;
  m_pCamera->m_vTarget = XVector3{1.5f, 2.5f, 3.5f};
  m_pCamera->m_vDesired = XVector3{4.0f, 5.0f, 6.0f};
  m_pCamera->m_vAnchor = XVector3{7.0f, 8.0f, 9.0f};
  m_pCamera->m_vOffset = XVector3{-1.0f, -2.0f, 0.0f};
  m_pCamera->m_fMarginX = 11.0f;
  m_pCamera->m_fMarginY = 12.0f;
  m_pCamera->m_uChosenZoomLevel = 2;
  m_pCamera->m_uZoomLevel = 1;
  m_pCamera->m_uMode = 1;
  m_pCamera->m_fFitDistance = 123.0f;
  m_pCamera->m_uZoomInPressTime = 777;
  m_pCamera->m_uZoomOutPressTime = 888;
  m_pCamera->m_fZoomDistance = 432.0f;
  m_pCamera->m_nTrackedId = 17;
  m_pCamera->m_uFlags = 5;
  m_pCamera->m_fShake = 3.0f;
  // Filled with 0xEE, so that a zero read back below was really written and is not left over from
  // the buffer.
  std::vector<uint8_t> bytes(m_pCamera->GetDataSize(), 0xEE);
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  ASSERT_EQ(m_pCamera->SnapshotTo(out), 109u);
  EXPECT_EQ(U32At(bytes, 0), 0x01020304u);
  EXPECT_EQ(FloatAt(bytes, 4), 1.5f);
  EXPECT_EQ(FloatAt(bytes, 12), 3.5f);
  EXPECT_EQ(FloatAt(bytes, 16), 4.0f);
  EXPECT_EQ(FloatAt(bytes, 28), 7.0f);
  EXPECT_EQ(FloatAt(bytes, 36), 9.0f);
  // The OR is zero only if all three words are zero.
  EXPECT_EQ(U32At(bytes, 40) | U32At(bytes, 44) | U32At(bytes, 48), 0u);
  EXPECT_EQ(FloatAt(bytes, 52), -1.0f);
  EXPECT_EQ(FloatAt(bytes, 56), -2.0f);
  EXPECT_EQ(FloatAt(bytes, 64), 11.0f);
  EXPECT_EQ(FloatAt(bytes, 68), 12.0f);
  EXPECT_EQ(U32At(bytes, 72), 2u);
  EXPECT_EQ(U32At(bytes, 76), 1u);
  EXPECT_EQ(U32At(bytes, 80), 1u);
  EXPECT_EQ(FloatAt(bytes, 84), 123.0f);
  EXPECT_EQ(U32At(bytes, 88), 777u);
  EXPECT_EQ(U32At(bytes, 92), 888u);
  EXPECT_EQ(FloatAt(bytes, 96), 432.0f);
  EXPECT_EQ(U32At(bytes, 100), 17u);
  EXPECT_EQ(U32At(bytes, 104), 5u);
  EXPECT_EQ(bytes[108], 0u);

  ZymPtr<Camera> pOther(ZymCreate<Camera>());
  pOther->Initialize();
  // Reading must consume the full 109 bytes whether or not the reader applies the values; the
  // fields are compared after the applying pass.
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(pOther->RestoreFrom(in), 109u);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(pOther->m_uLogicTime, 0x01020304u);
  EXPECT_EQ(pOther->m_vAnchor.y, 8.0f);
  EXPECT_EQ(pOther->m_uChosenZoomLevel, 2u);
  EXPECT_EQ(pOther->m_fZoomDistance, 432.0f);
  EXPECT_EQ(pOther->m_nTrackedId, 17);
  EXPECT_EQ(pOther->m_uFlags, 5u);
  // The shake is not in the record.
  EXPECT_EQ(pOther->m_fShake, 0.0f);
}

TEST_F(GameCameraTest, HostileSnapshotRecordsAreRefused) {
  std::vector<uint8_t> good(m_pCamera->GetDataSize());
  SnapshotWriter out(good.data(), (uint32_t)good.size());
  m_pCamera->SnapshotTo(out);
  const float nan = std::nanf("");
  uint32_t nanBits;
  std::memcpy(&nanBits, &nan, 4);
  struct Case {
    size_t at;
    uint32_t value;
  };
  // One bad value per record: level indices of 3 and 7 and a mode of 3 are out of range, as are
  // the tracked ids 512 and -2 (0xFFFFFFFE), though -1 is the starting value. The last two put a
  // NaN in the zoom distance and an infinity in the target's x.
  for (const Case& c : {Case{72, 3}, Case{76, 7}, Case{80, 3}, Case{100, 512}, Case{100, 0xFFFFFFFE}, Case{96, nanBits},
                        Case{4, 0x7F800000}}) {
    std::vector<uint8_t> bad = good;
    for (int i = 0; i < 4; ++i) bad[c.at + i] = (uint8_t)(c.value >> (8 * i));
    // The good record holds level 0, so a 1 that survives shows that nothing was applied. The bad
    // values at 96 and 100 come after the level at 76, so the whole record has to be checked
    // before the level is stored.
    m_pCamera->m_uZoomLevel = 1;
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), true);
    vistest::Logged([&] { m_pCamera->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed()) << c.at;
    EXPECT_EQ(m_pCamera->m_uZoomLevel, 1u) << c.at;
  }
  // 60 bytes end before the zoom level at 76; a record cut short must fail too and leave the level
  // as it was.
  SnapshotReader shortIn(good.data(), 60, true);
  m_pCamera->RestoreFrom(shortIn);
  EXPECT_TRUE(shortIn.IsFailed());
  EXPECT_EQ(m_pCamera->m_uZoomLevel, 1u);
}

}  // namespace
