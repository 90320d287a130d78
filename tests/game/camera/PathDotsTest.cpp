// The aiming path dots: spacing by speed, the first bounce, the length
// limits, replays, the fade along the line and its saturation, the size by
// zoom, clearing, the proximity test, and the sprite set "Dot".
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "CameraTestSupport.h"
#include "XS/XGroup.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "XS/XTextureMap.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "Xrm/XSpriteSetInstance.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/PathDots.h"
#include "camera/RuvaCamera.h"
#include "camera/api/CamerasFallback.h"

namespace {

using cameratest::CameraFixture;

// Zero velocity asks for the smallest spacing, 0 / 18 + 3 = 3 units, so dots offered 10 apart are
// all far enough from each other.
const XVector3 kStill{0.0f, 0.0f, 0.0f};

class PathDotsTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    // Club 0 is not the putter, so tests that leave it alone get the 220 limit and a line ending
    // at the first bounce.
    m_Fake.m_uClub = 0;
  }
  void TearDown() override {
    m_pDots.reset();
    CameraFixture::TearDown();
  }
  void Make() {
    // On a second call the new PathDots is built before the assignment destroys the old one, so
    // two exist for a moment.
    vistest::Logged([&] { m_pDots = std::make_unique<PathDots>(); });
    // The origin given here is the point the first dot's distance is measured from, and
    // kShotType_Preview is the type whose dots are read back with index 0.
    m_pDots->ClearDots(XVector3{0.0f, 0.0f, 0.0f}, PathDots::kShotType_Preview);
  }
  // Offers dots along x every step units, from step up to the count.
  void Line(float step, uint32_t count, float y = 0.0f) {
    for (uint32_t i = 1; i <= count; ++i) m_pDots->AddDot(XVector3{step * (float)i, y, 0.0f}, kStill, 1.5f, false, i);
  }
  // A font with one character and one texture stage shades a sprite geometry, and the descriptor
  // names the resulting shape and its group. The sprite test calls this before Make and then finds
  // the set through GetSprites.
  void LoadDotSprites() {
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    pFont->GetCharCoords().Edit(1)[0] = {0.0f, 0.0f};
    pFont->GetCharSizes().Edit(1)[0] = {1.0f, 1.0f};
    ZymPtr<XTextureMap> pStage(ZymCreate<XTextureMap>());
    pFont->GetTextureStages().Append(pStage.Get());
    ZymPtr<XPlaneAlignedSpriteSet> pGeometry(ZymCreate<XPlaneAlignedSpriteSet>());
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    pShape->SetShader(pFont.Get());
    pShape->SetGeometry(pGeometry.Get());
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    pGroup->GetChildren().Append(pShape.Get());
    ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
    p->SetResourceId("Dot");
    p->SetSectionId(1);
    p->SetStoredSceneIndex(11);
    p->SetFrameGrid(1, 1, 16, 16, 1);
    p->SetGroup(pGroup.Get());
    p->SetShape(pShape.Get());
    LoadBundle("bundles:/Dots.bdl", {{"Dot", p.Get()}});
  }
  std::unique_ptr<PathDots> m_pDots;
};

TEST_F(PathDotsTest, SpacingGrowsWithTheBallsSpeed) {
  Make();
  const XVector3 fast{900.0f, 0.0f, 0.0f};
  // 900 / 18 + 3 = 53.
  m_pDots->AddDot(XVector3{52.9f, 0.0f, 0.0f}, fast, 1.5f, false, 1);
  EXPECT_EQ(m_pDots->GetDotCount(0), 0u);
  EXPECT_FALSE(m_pDots->DotJustPlaced());
  m_pDots->AddDot(XVector3{53.0f, 0.0f, 0.0f}, fast, 1.5f, false, 2);
  ASSERT_EQ(m_pDots->GetDotCount(0), 1u);
  EXPECT_TRUE(m_pDots->DotJustPlaced());
  // Reading the flag resets it, so the second read is false although no dot was added in between.
  EXPECT_FALSE(m_pDots->DotJustPlaced());
  // Measured from the previous dot, in 3D.
  m_pDots->AddDot(XVector3{53.0f, 30.0f, 40.0f}, XVector3{0.0f, 0.0f, 847.0f}, 1.5f, false, 3);
  // The offered point is sqrt(30 * 30 + 40 * 40) = 50 from the last dot, but a speed of 847 asks
  // for 847 / 18 + 3 = 50.06, so it is refused. At 846 the spacing is exactly 50, and an equal
  // distance is enough.
  EXPECT_EQ(m_pDots->GetDotCount(0), 1u);
  m_pDots->AddDot(XVector3{53.0f, 30.0f, 40.0f}, XVector3{0.0f, 0.0f, 846.0f}, 1.5f, false, 4);
  ASSERT_EQ(m_pDots->GetDotCount(0), 2u);
  const PathDots::Dot& dot = m_pDots->GetDot(0, 1);
  EXPECT_EQ(dot.m_uTime, 4u);
  EXPECT_FLOAT_EQ(dot.m_fDistance, 50.0f);
  EXPECT_FLOAT_EQ(m_pDots->GetPathLength(0), 103.0f);
  // A new dot is white with alpha 180 until UpdateDots recolours the line.
  EXPECT_EQ(m_pDots->GetLook(1).m_Colour, (XColor4ub{255, 255, 255, 180}));
  EXPECT_EQ(m_pDots->GetLook(1).m_bVisible, 1u);
}

TEST_F(PathDotsTest, TheLineEndsAtTheFirstBounceExceptWithThePutter) {
  for (uint32_t club : {0u, 3u}) {
    m_Fake.m_uClub = club;
    Make();
    Line(10.0f, 2);
    m_pDots->AddDot(XVector3{30.0f, 0.0f, 0.0f}, kStill, 1.5f, true, 3);
    m_pDots->AddDot(XVector3{40.0f, 0.0f, 0.0f}, kStill, 1.5f, false, 4);
    m_pDots->AddDot(XVector3{50.0f, 0.0f, 0.0f}, kStill, 1.5f, false, 5);
    if (club == 3) {
      ASSERT_EQ(m_pDots->GetDotCount(0), 5u);
      // The bounce is offered third, so the mark starts at index 2 and stays on for the dots after
      // it, though they were offered with false.
      EXPECT_EQ(m_pDots->GetDot(0, 1).m_bAfterBounce, 0u);
      EXPECT_EQ(m_pDots->GetDot(0, 2).m_bAfterBounce, 1u);
      EXPECT_EQ(m_pDots->GetDot(0, 4).m_bAfterBounce, 1u);
    } else {
      // The bouncing dot itself is the last.
      EXPECT_EQ(m_pDots->GetDotCount(0), 3u);
    }
  }
}

TEST_F(PathDotsTest, LengthLimitsAre220And140WithThePutter) {
  struct Case {
    uint32_t club;
    uint32_t dots;
  };
  for (const Case& c : {Case{0, 22}, Case{1, 22}, Case{3, 14}}) {
    m_Fake.m_uClub = c.club;
    Make();
    // Thirty dots would reach 300, past both limits. The dot that lands exactly on the limit is
    // kept, 22 * 10 = 220, and the next is refused.
    Line(10.0f, 30);
    EXPECT_EQ(m_pDots->GetDotCount(0), c.dots) << c.club;
    EXPECT_FLOAT_EQ(m_pDots->GetPathLength(0), 10.0f * (float)c.dots) << c.club;
  }
}

TEST_F(PathDotsTest, NoDotsForTheShotItselfOrDuringAReplay) {
  Make();
  Line(10.0f, 3);
  m_pDots->ClearDots(XVector3{0.0f, 0.0f, 0.0f}, PathDots::kShotType_Preview);
  m_pDots->ClearDots(XVector3{0.0f, 0.0f, 0.0f}, PathDots::kShotType_Shot);
  EXPECT_EQ(m_pDots->GetLook(0).m_bVisible, 0u);
  Line(10.0f, 3);
  EXPECT_EQ(m_pDots->GetDotCount(1), 0u);
  m_pDots->ClearDots(XVector3{0.0f, 0.0f, 0.0f}, PathDots::kShotType_Preview);
  StartReplay();
  Line(10.0f, 3);
  EXPECT_EQ(m_pDots->GetDotCount(0), 0u);
}

TEST_F(PathDotsTest, ClearingTheTurnsDotsForgetsBothTypes) {
  Make();
  Line(10.0f, 4);
  m_pDots->ClearTurnsDots();
  EXPECT_EQ(m_pDots->GetDotCount(0), 0u);
  EXPECT_EQ(m_pDots->GetPathLength(0), 0.0f);
  EXPECT_EQ(m_pDots->GetCurrentType(), 0u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(m_pDots->GetLook(i).m_bVisible, 0u);
  XVector3 out;
  // The point is where the first dot was, at distance 0, so a dot left behind would be found.
  EXPECT_FALSE(m_pDots->AreAnyDotsWithinRange(XVector3{10.0f, 0.0f, 0.0f}, 5.0f, out));
}

TEST_F(PathDotsTest, ProximityIsStrictAndGivesTheFirstDot) {
  Make();
  Line(10.0f, 5);
  XVector3 out{0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(m_pDots->AreAnyDotsWithinRange(XVector3{25.0f, 3.0f, 4.0f}, 5.0f, out));
  // The dots at 20 and 30 are equally far, sqrt(25 + 9 + 16) = 7.07: outside 5, inside 7.1. The
  // tie goes to the earlier dot, so out.x is 20.
  EXPECT_TRUE(m_pDots->AreAnyDotsWithinRange(XVector3{25.0f, 3.0f, 4.0f}, 7.1f, out));
  EXPECT_EQ(out.x, 20.0f);
}

// The areas above the cameras reach the dots only through the cameras'
// service; without dots, and without a camera manager, the service answers
// as the fallback does.
TEST_F(PathDotsTest, TheAreasAboveReachTheDotsThroughTheService) {
  CamerasService& s = CamerasService::Instance();
  Make();
  for (uint32_t i = 1; i <= 5; ++i) s.AddPathDot(XVector3{10.0f * (float)i, 0.0f, 0.0f}, kStill, 1.5f, false, i);
  EXPECT_GT(m_pDots->GetDotCount(0), 0u);
  XVector3 out{0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(s.AreAnyPathDotsWithinRange(XVector3{25.0f, 3.0f, 4.0f}, 5.0f, out));
  EXPECT_TRUE(s.AreAnyPathDotsWithinRange(XVector3{25.0f, 3.0f, 4.0f}, 7.1f, out));
  EXPECT_EQ(out.x, 20.0f);
  s.ClearPathDots(kStill, PathDots::kShotType_Shot);
  EXPECT_EQ(m_pDots->GetCurrentType(), (uint32_t)PathDots::kShotType_Shot);
  s.ClearTurnsPathDots();
  EXPECT_EQ(m_pDots->GetDotCount(0), 0u);
  EXPECT_FALSE(s.AreAnyPathDotsWithinRange(XVector3{20.0f, 0.0f, 0.0f}, 5.0f, out));

  // From here there are neither dots nor a manager. The service and the fallback must both accept
  // these calls, find no dot even within 1000, and leave the output vector as it was.
  m_pDots.reset();
  ASSERT_EQ(PathDots::c_pTheInstance, nullptr);
  ASSERT_EQ(CameraMan::c_pTheInstance, nullptr);
  CamerasFallback fallback;
  for (ICameras* p : {static_cast<ICameras*>(&s), static_cast<ICameras*>(&fallback)}) {
    p->AddPathDot(kStill, kStill, 1.5f, false, 1);
    p->ClearPathDots(kStill, PathDots::kShotType_Preview);
    p->ClearTurnsPathDots();
    p->ProcessCameraInput(16, 0, 0);
    XVector3 none{1.0f, 2.0f, 3.0f};
    EXPECT_FALSE(p->AreAnyPathDotsWithinRange(kStill, 1000.0f, none));
    EXPECT_EQ(none.x, 1.0f);
  }
}

// The fade worked out independently: dot i (i >= 1) shows the alpha
// a * (S - (P - o)) / S with P the length up to dot i - 1 less its last
// segment, clamped to [0, 255].
TEST_F(PathDotsTest, TheLineFadesTowardsItsEndAndSaturates) {
  struct Case {
    uint32_t club;
    uint32_t count;
    float s, o;
  };
  // s is the length over which the line fades, at most 160, or 80 with the putter, and o is the
  // rest of the path: 19 dots give 190, so s = 160 and o = 30; 10 dots give 100, so s = 100 and o
  // = 0.
  for (const Case& c :
       {Case{0, 10, 100.0f, 0.0f}, Case{0, 19, 160.0f, 30.0f}, Case{0, 22, 160.0f, 60.0f}, Case{3, 14, 80.0f, 60.0f}}) {
    m_Fake.m_uClub = c.club;
    Make();
    Line(10.0f, c.count);
    m_pDots->UpdateDots(0);
    const float a = 160.0f;
    EXPECT_EQ(m_pDots->GetLook(0).m_Colour.a, 160u) << c.count;
    for (uint32_t i = 1; i < c.count; ++i) {
      // For 10 dots, dot 5 has p = 40 and fade 60 / 100, alpha 96. The last dot has p = 80 and
      // still shows 0.2 * 160 = 32, so the line does not fade to nothing.
      const float p = i >= 2 ? 10.0f * (float)(i - 1) : 0.0f;
      const float x = p - c.o;
      const float fade = x > c.s ? 0.0f : (c.s - x) / c.s;
      const float expected = std::min(255.0f, a * fade);
      // One unit of slack covers the rounding of the alpha to a byte.
      EXPECT_NEAR((float)m_pDots->GetLook(i).m_Colour.a, expected, 1.0f) << c.count << " dot " << i;
      EXPECT_EQ(m_pDots->GetLook(i).m_Colour.g, 255u);
      EXPECT_EQ(m_pDots->GetLook(i).m_Colour.r, 220u);
    }
  }
  // With the putter the first dots would be 1.75 times the alpha: full.
  EXPECT_EQ(m_pDots->GetLook(1).m_Colour.a, 255u);
}

TEST_F(PathDotsTest, DotsGrowWithTheCameraDistanceAndHideInReplays) {
  // UpdateDots scales the size by the camera's z over 200: at 400 the dots are 1.5 * 2 = 3. The
  // manager with the engine camera is made for it to measure from.
  ZymPtr<CameraMan> pMan(ZymCreate<CameraMan>());
  pMan->Initialize();
  pMan->SetCamera(m_pEngineCamera);
  Make();
  Line(10.0f, 3);
  struct Case {
    float z, scale;
  };
  for (const Case& c : {Case{200.0f, 1.0f}, Case{400.0f, 2.0f}, Case{600.0f, 3.0f}}) {
    m_pEngineCamera->SetPosition(XVector3{0.0f, 0.0f, c.z});
    m_pDots->UpdateDots(0);
    EXPECT_FLOAT_EQ(m_pDots->GetLook(2).m_fSize, 1.5f * c.scale) << c.z;
    EXPECT_EQ(m_pDots->GetLook(2).m_bVisible, 1u);
  }
  StartReplay();
  m_pDots->UpdateDots(0);
  EXPECT_EQ(m_pDots->GetLook(2).m_bVisible, 0u);
  m_pDots.reset();
  pMan = nullptr;
}

TEST_F(PathDotsTest, SpritesOfTheDotSetInScene11) {
  LoadDotSprites();
  Make();
  EXPECT_EQ(PathDots::c_pTheInstance, m_pDots.get());
  XSpriteSetInstance* pSprites = m_pDots->GetSprites();
  ASSERT_TRUE(pSprites);
  EXPECT_EQ(pSprites->GetSceneIndex(), 11);
  ASSERT_EQ(pSprites->GetNumSprites(), 1200u);
  EXPECT_EQ(pSprites->EditSpriteVisibilities()[0], 0u);
  Line(10.0f, 2);
  // AddDot fills the sprite itself, with no UpdateDots call: the second dot is sprite 1, at 2 * 10
  // = 20, with the size and alpha of a new dot.
  EXPECT_EQ(pSprites->EditSpriteVisibilities()[1], 1u);
  EXPECT_FLOAT_EQ(pSprites->EditSpritePositions()[1].x, 20.0f);
  EXPECT_FLOAT_EQ(pSprites->EditSpriteSizes()[1].x, 1.5f);
  EXPECT_EQ(pSprites->EditSpriteColors()[1].a, 180u);
  m_pDots.reset();
  EXPECT_EQ(PathDots::c_pTheInstance, nullptr);
}

}  // namespace
