// The water surface: the current that follows the wind, the five wave layers
// and their in-place rotation, the strips and the body built from the water
// manager's level, the two passes with what graphics level 0 leaves out, and
// a surface whose textures are missing, which draws nothing.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XS/XSimpleShader.h"
#include "backdrop/BaseWater.h"
#include "backdrop/PCWater.h"
#include "backdrop/WaterMan.h"
#include "core/GameOptionFlags.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "tasks/TaskMan.h"

using namespace backdroptest;

namespace {

// The surface is never created here directly: it comes with the water manager and is found through
// BaseWater's static instance. The wave state (phases, noise, current, last time) is static too
// and outlives a surface, so a test that needs a known starting value sets it or takes a snapshot
// first.
class WaterSurfaceTest : public BackdropFixture {
 protected:
  // A water manager (level 20) with its surface.
  PCWater* MakeWater(bool bTextures = true) {
    // The flag loads the textures once per test, and before the manager exists, because the
    // surface looks for them while it is being made.
    if (bTextures && !m_bTextures) {
      LoadWaterTextures("England");
      m_bTextures = true;
    }
    m_pWater = ZymCreate<WaterMan>();
    AddTask(m_pWater);
    // The cast gives null both for no instance and for another kind of surface. EXPECT is used
    // because ASSERT cannot leave a function that returns a value, so each caller asserts on the
    // pointer before using it.
    PCWater* pSurface = dynamic_cast<PCWater*>(BaseWater::c_pTheInstance);
    EXPECT_NE(nullptr, pSurface);
    return pSurface;
  }
  // The containers each pass dispatches.
  static std::vector<XContainer*> Pass(PCWater* pSurface, XCustomDraw* pNode) {
    RecordingAction action;
    // Which pass is drawn depends only on the node handed in; the action notes the containers in
    // the order they are dispatched.
    pSurface->Draw(action.Get(), pNode);
    return action.m_Dispatched;
  }
  // The manager made last. A second MakeWater overwrites it, so a test that wants two must remove
  // the first one beforehand.
  WaterMan* m_pWater = nullptr;
  bool m_bTextures = false;
};

TEST_F(WaterSurfaceTest, TheCurrentFollowsTheWindWithAFloorOfPointFour) {
  struct Case {
    float wind;
    uint32_t calls;
    float current;
  };
  // The floor keeps the wind's sign, and no wind counts as positive. After 3000 calls 0.995^3000,
  // about 3e-7, of the gap is left, far inside the tolerance. After 200 calls 0.995^200 is about
  // 0.367, so a wind of -3 has brought the current to about -1.90.
  const Case cases[] = {
      {0.0f, 3000, 0.4f},
      {0.3f, 3000, 0.4f},
      {-0.3f, 3000, -0.4f},
      {-3.0f, 3000, -3.0f},
      {1.5f, 3000, 1.5f},
      {0.4f, 3000, 0.4f},
      // A time constant of 200 calls: 1 - 0.995^200 of the way there.
      {-3.0f, 200, -3.0f * (1.0f - std::pow(0.995f, 200.0f))},
  };
  PCWater* pSurface = MakeWater(false);
  ASSERT_NE(nullptr, pSurface);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wind " << c.wind << ", " << c.calls << " calls");
    m_Wind.m_fWind = c.wind;
    // Each case starts from rest, since the state is shared. Left at the 0.4 of the case before,
    // the 200-call case would end near -1.75 instead of -1.90.
    BaseWater::GetWaveState().m_fCurrentSpeed = 0.0f;
    for (uint32_t i = 0; i < c.calls; ++i) pSurface->UpdateWaveHeight(0.016f);
    EXPECT_NEAR(c.current, BaseWater::GetWaveState().m_fCurrentSpeed, 2e-3f);
  }
}

TEST_F(WaterSurfaceTest, CalmWaterStillRollsToTheRight) {
  PCWater* pSurface = MakeWater(false);
  ASSERT_NE(nullptr, pSurface);
  m_Wind.m_fWind = 0.0f;
  // A thousand calls bring the current to about 0.397 of its 0.4, so the step measured below runs
  // at a settled speed.
  for (uint32_t i = 0; i < 1000; ++i) pSurface->UpdateWaveHeight(0.016f);
  // A current to the right moves the noise leftwards along the samples: the
  // waves travel right.
  const float noise = BaseWater::GetWaveState().m_fNoise;
  pSurface->UpdateWaveHeight(0.5f);
  EXPECT_LT(BaseWater::GetWaveState().m_fNoise, noise);
  float spread = 0.0f;
  for (uint32_t i = 0; i < BaseWater::kNumSamples; ++i)
    spread = std::max(spread, std::fabs(pSurface->GetWaveHeight(0, i)));
  EXPECT_GT(spread, 0.1f) << "calm water still has waves";
}

TEST_F(WaterSurfaceTest, AClockRunningBackwardsLeavesThePhasesAlone) {
  PCWater* pSurface = MakeWater(false);
  ASSERT_NE(nullptr, pSurface);
  m_Wind.m_fWind = 2.0f;
  // This is a reference to the live state, while the snapshot taken below is a copy; the
  // comparisons rely on that difference.
  BaseWater::WaveState& wave = BaseWater::GetWaveState();
  pSurface->GraphicUpdate(5000);
  pSurface->GraphicUpdate(5500);
  const BaseWater::WaveState before = wave;
  // The time goes back by 1.5 seconds. The phases must not be wound back, yet the last time still
  // becomes 4.0, so the next call at 4100 measures 0.1 seconds and the waves move at once instead
  // of standing still until 5500 is passed.
  pSurface->GraphicUpdate(4000);
  EXPECT_EQ(before.m_fPhase1, wave.m_fPhase1);
  EXPECT_EQ(before.m_fPhase2, wave.m_fPhase2);
  EXPECT_EQ(before.m_fNoise, wave.m_fNoise);
  EXPECT_EQ(4.0f, wave.m_fLastTime);
  pSurface->GraphicUpdate(4100);
  EXPECT_NE(before.m_fPhase1, wave.m_fPhase1);
}

TEST_F(WaterSurfaceTest, ASecondSurfaceCarriesOnFromTheFirst) {
  PCWater* pFirst = MakeWater(false);
  ASSERT_NE(nullptr, pFirst);
  m_Wind.m_fWind = -3.0f;
  pFirst->GraphicUpdate(1000);
  pFirst->GraphicUpdate(1016);
  const BaseWater::WaveState before = BaseWater::GetWaveState();
  // The first manager goes before the second is made, so what the second surface starts from can
  // only be the static state.
  m_pTaskMan->KillChild(m_pRoot.Get(), m_pWater);
  PCWater* pSecond = MakeWater(false);
  ASSERT_NE(nullptr, pSecond);
  // Its creation steps the current once without moving anything.
  BaseWater::WaveState& wave = BaseWater::GetWaveState();
  // One step keeps 0.995 of the current and adds 0.005 of the target: 0.005 * -3 = -0.015.
  EXPECT_EQ(0.995f * before.m_fCurrentSpeed + -0.015f, wave.m_fCurrentSpeed);
  EXPECT_EQ(before.m_fNoise, wave.m_fNoise);
  // Its first frame measures the time since the first surface's last.
  const float noise = wave.m_fNoise;
  // From 1016 to 3016 is 2 seconds, the 2.0 in the formula below. The current is read after the
  // call because it is stepped before the noise moves. A current of -0.075, for example, moves the
  // noise by 25.6 * 0.075 = +1.92.
  pSecond->GraphicUpdate(3016);
  const float s = wave.m_fCurrentSpeed;
  EXPECT_NEAR(noise + 256.0f * 0.1f * (-0.5f * 2.0f * s), wave.m_fNoise, 1e-2f);
}

TEST_F(WaterSurfaceTest, LayersBehindAreTheLayerInFrontShiftedBySeventySamples) {
  PCWater* pSurface = MakeWater(false);
  ASSERT_NE(nullptr, pSurface);
  m_Wind.m_fWind = 1.0f;
  pSurface->UpdateWaveHeight(0.1f);
  // The second call overwrites the layers, so the values it starts from are kept to tell old
  // samples from new ones.
  float previous[BaseWater::kNumLayers][BaseWater::kNumSamples];
  for (uint32_t k = 0; k < BaseWater::kNumLayers; ++k)
    for (uint32_t j = 0; j < BaseWater::kNumSamples; ++j) previous[k][j] = pSurface->GetWaveHeight(k, j);
  pSurface->UpdateWaveHeight(0.1f);
  // Layer 1 reads layer 0, always complete before the copy.
  for (uint32_t j = 0; j < BaseWater::kNumSamples; ++j) {
    EXPECT_EQ(pSurface->GetWaveHeight(0, (j + 70) % 256), pSurface->GetWaveHeight(1, j)) << j;
    EXPECT_EQ(pSurface->GetWaveOffset(0, (j + 70) % 256), pSurface->GetWaveOffset(1, j)) << j;
  }
  // The copy works in place: deeper layers read this call's values only
  // from j = 186 on.
  EXPECT_EQ(pSurface->GetWaveHeight(3, 0), pSurface->GetWaveHeight(4, 186));
  // The copy goes sample by sample through the layers, so when layer 4 takes sample 0, sample 70
  // of layer 3 has not been rewritten yet and still holds the previous call's value. Finishing one
  // layer before starting the next would give other heights here.
  EXPECT_EQ(previous[3][70], pSurface->GetWaveHeight(4, 0));
  EXPECT_EQ(previous[2][70 + 115], pSurface->GetWaveHeight(3, 115));
}

TEST_F(WaterSurfaceTest, AtLevelTwentyTheBodySpansMinusThreeHundredToTwenty) {
  PCWater* pSurface = MakeWater(false);
  ASSERT_NE(nullptr, pSurface);
  const std::vector<XCoord3f> body = Coords(pSurface->GetBodySet());
  const std::vector<XCoord2f> uv = TexCoords(pSurface->GetBodySet());
  // Eight rows of 18 vertices, each row 40 high: the last starts at -300 + 280 = -20 and ends at
  // the level, 20.
  ASSERT_EQ(144u, body.size());
  ASSERT_EQ(144u, uv.size());
  for (uint32_t row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    const XCoord3f* p = &body[row * 18];
    const float yb = -300.0f + 40.0f * (float)row;
    EXPECT_EQ(-200.0f, p[0].x);
    EXPECT_EQ(yb, p[0].y);
    EXPECT_EQ(yb, p[1].y);
    EXPECT_EQ(yb + 40.0f, p[2].y);
    EXPECT_NEAR(1880.0f, p[17].x, 1e-3f);
    EXPECT_EQ(yb + 40.0f, p[17].y);
    EXPECT_EQ(0.125f * (float)row, uv[row * 18].y);
    EXPECT_EQ(1.0f, uv[row * 18 + 17].x);
  }
  EXPECT_EQ(20.0f, body.back().y);
  EXPECT_EQ(1.0f, uv.back().y);
}

TEST_F(WaterSurfaceTest, StripsLieBelowTheLevelAndReadShiftedSamples) {
  PCWater* pSurface = MakeWater(false);
  ASSERT_NE(nullptr, pSurface);
  m_Wind.m_fWind = 1.0f;
  m_pWater->SetWaterLevel(10.0f);
  // The first call only settles the last time, whatever an earlier surface left there; the second
  // then moves the waves by 0.2 seconds.
  pSurface->GraphicUpdate(100);
  pSurface->GraphicUpdate(300);
  struct Case {
    const char* name;
    XTriangleStripSet* pSet;
    uint32_t layer;
    uint32_t shift;
    float bottom;
  };
  // The bottom edge is what lies below the level. The top is 72 higher plus the wave, so at level
  // 10 a flat layer 2 tops out at 21.28 and a flat layer 4 at -16.64. Both back strips read layer
  // 0, at different shifts, so their crests do not line up.
  const Case cases[] = {
      {"front layer 2", pSurface->GetWaveSet(0), 2, 0, 10.0f - 60.72f},
      {"front layer 3", pSurface->GetWaveSet(1), 3, 0, 10.0f - 74.152f},
      {"front layer 4", pSurface->GetWaveSet(2), 4, 0, 10.0f - 98.6432f},
      {"back strip 1", pSurface->GetBackWaveSet(0), 0, 10, 10.0f - 43.0f},
      {"back strip 2", pSurface->GetBackWaveSet(1), 0, 20, 10.0f - 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<XCoord3f> v = Coords(c.pSet);
    const std::vector<XCoord2f> uv = TexCoords(c.pSet);
    ASSERT_EQ(514u, v.size());
    // The bottom is compared with the literal within a tolerance once, then the measured value is
    // used, so the exact comparisons below do not fail on its rounding.
    const float y0 = v[0].y;
    EXPECT_NEAR(c.bottom, y0, 1e-4f);
    EXPECT_EQ(-200.0f, v[0].x);
    // The first sample is taken without the shift, even in the back strips, which is why the loop
    // starts at 1.
    EXPECT_EQ(y0 + 72.0f + pSurface->GetWaveHeight(c.layer, 0), v[2].y);
    for (uint32_t i = 1; i < 256; ++i) {
      // Samples i + shift until that passes the end, then i itself.
      const uint32_t sample = i + c.shift < 256 ? i + c.shift : i;
      // With a shift of 20, i = 235 reads sample 255 and i = 236 reads sample 236; the index does
      // not wrap to 0.
      const float h = pSurface->GetWaveHeight(c.layer, sample);
      const XCoord3f& bottom = v[1 + 2 * i];
      const XCoord3f& top = v[2 + 2 * i];
      ASSERT_EQ(y0, bottom.y) << i;
      ASSERT_EQ(y0 + 72.0f + h, top.y) << i;
      ASSERT_EQ(bottom.x, top.x) << i;
      // The wave moves the texture coordinate of the bottom vertex, not of the top: a height of 16
      // gives 0.25, a flat surface 0.5.
      ASSERT_EQ(0.5f - h / 64.0f, uv[1 + 2 * i].y) << i;
      ASSERT_EQ(1.0f, uv[2 + 2 * i].y) << i;
    }
    EXPECT_NEAR(1880.0f + pSurface->GetWaveOffset(c.layer, 255), v[512].x, 1e-2f);
    EXPECT_EQ(v[512].y, v[513].y);
  }
}

TEST_F(WaterSurfaceTest, NodesSitBehindAndInFrontOfTheLandscape) {
  PCWater* pSurface = MakeWater();
  ASSERT_NE(nullptr, pSurface);
  ASSERT_NE(nullptr, pSurface->GetFrontNode());
  ASSERT_NE(nullptr, pSurface->GetBackNode());
  EXPECT_EQ(0u, pSurface->GetFrontNode()->GetUserId());
  EXPECT_EQ(1u, pSurface->GetBackNode()->GetUserId());
  EXPECT_EQ(4, pSurface->GetUpdateType());
  EXPECT_EQ(200.0f, pSurface->GetBorder());
}

TEST_F(WaterSurfaceTest, GraphicsLevelZeroDrawsOneBackStripAndNoBackBody) {
  PCWater* pSurface = MakeWater();
  ASSERT_NE(nullptr, pSurface);
  ASSERT_TRUE(pSurface->IsDrawable());
  XCustomDraw* pFront = pSurface->GetFrontNode();
  XCustomDraw* pBack = pSurface->GetBackNode();
  // The front pass is the same at every graphics level. The lists are compared in order, so each
  // shader must come right before the set it applies to.
  const std::vector<XContainer*> front = {pSurface->GetFrontWaveShader(0), pSurface->GetWaveSet(0),
                                          pSurface->GetFrontWaveShader(1), pSurface->GetWaveSet(1),
                                          pSurface->GetFrontWaveShader(2), pSurface->GetWaveSet(2)};
  struct Case {
    int32_t performance;
    std::vector<XContainer*> back;
  };
  const Case cases[] = {
      {2,
       {pSurface->GetBackBodyShader(), pSurface->GetBodySet(), pSurface->GetBackWaveShader(0),
        pSurface->GetBackWaveSet(0), pSurface->GetBackWaveShader(1), pSurface->GetBackWaveSet(1)}},
      {1,
       {pSurface->GetBackBodyShader(), pSurface->GetBodySet(), pSurface->GetBackWaveShader(0),
        pSurface->GetBackWaveSet(0), pSurface->GetBackWaveShader(1), pSurface->GetBackWaveSet(1)}},
      {0, {pSurface->GetBackWaveShader(0), pSurface->GetBackWaveSet(0)}},
  };
  uint32_t time = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.performance);
    g_eGraphicalPerformance = c.performance;
    // Edits are counted from here because creating the surface has already built the sets.
    const uint32_t second = CoordEdits(pSurface->GetBackWaveSet(1));
    const uint32_t first = CoordEdits(pSurface->GetBackWaveSet(0));
    const uint32_t body = CoordEdits(pSurface->GetBodySet());
    pSurface->GraphicUpdate(time += 16);
    EXPECT_EQ(first + 1, CoordEdits(pSurface->GetBackWaveSet(0)));
    // At level 0 the second back strip is not merely left undrawn, its vertices are not rebuilt
    // either.
    EXPECT_EQ(second + (c.performance > 0 ? 1 : 0), CoordEdits(pSurface->GetBackWaveSet(1)));
    EXPECT_EQ(body, CoordEdits(pSurface->GetBodySet()));
    EXPECT_EQ(c.back, Pass(pSurface, pBack));
    EXPECT_EQ(front, Pass(pSurface, pFront));
  }
  // The body is still rebuilt when the level changes.
  const uint32_t body = CoordEdits(pSurface->GetBodySet());
  // The last case left the graphics level at 0, so this shows that the body is kept current even
  // while no pass draws it. The rebuild happens inside the call, without waiting for a frame.
  m_pWater->SetWaterLevel(0.0f);
  EXPECT_EQ(body + 1, CoordEdits(pSurface->GetBodySet()));
}

TEST_F(WaterSurfaceTest, ShadersBlendOverTheSceneWithoutDepthWrites) {
  PCWater* pSurface = MakeWater();
  ASSERT_NE(nullptr, pSurface);
  XSimpleShader* pShader = pSurface->GetFrontWaveShader(0);
  ASSERT_NE(nullptr, pShader);
  ASSERT_EQ(2u, pShader->GetAttributes().GetCount());
  ASSERT_EQ(1u, pShader->GetTextureStages().GetCount());
  // Wave heights above 32 take the strips' texture coordinate below 0; clamping then repeats the
  // edge instead of bringing in the opposite side of the texture.
  EXPECT_EQ(kAddressModeClamp, pShader->GetTextureStages()[0]->GetAddressModeS());
  EXPECT_EQ(kAddressModeClamp, pShader->GetTextureStages()[0]->GetAddressModeT());
  EXPECT_TRUE(pShader->GetTextureStages()[0]->GetEnable());
}

TEST_F(WaterSurfaceTest, AMissingTextureLeavesTheWaterUndrawnWithAnError) {
  // Two of the textures are present, so the log has to name a missing one and not those that were
  // found.
  LoadBitmap("WaterBackEngland");
  LoadBitmap("WaterTop1England");
  PCWater* pSurface = nullptr;
  const std::string log = vistest::Logged([&] { pSurface = MakeWater(false); });
  ASSERT_NE(nullptr, pSurface);
  EXPECT_NE(std::string::npos, log.find("WaterTop2England")) << log;
  EXPECT_EQ(std::string::npos, log.find("WaterBackEngland")) << log;
  EXPECT_FALSE(pSurface->IsDrawable());
  EXPECT_TRUE(Pass(pSurface, pSurface->GetFrontNode()).empty());
  EXPECT_TRUE(Pass(pSurface, pSurface->GetBackNode()).empty());
  // The geometry still follows the level.
  m_pWater->SetWaterLevel(-40.0f);
  EXPECT_EQ(-40.0f, Coords(pSurface->GetBodySet()).back().y);
}

}  // namespace
