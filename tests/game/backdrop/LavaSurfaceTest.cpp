// The lava surface: the texture scroll, the gentle waves that ignore the
// wind, the band and the body that follow the water manager's level every
// frame, the one node's draw with the scroll in the shared placement, and
// missing textures, which leave the lava undrawn.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XS/XSimpleShader.h"
#include "XS/XTexturePlacement2D.h"
#include "backdrop/BaseLava.h"
#include "backdrop/PCLava.h"
#include "backdrop/WaterMan.h"
#include "data/CommonGameData.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "landscape/ThemeMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

using namespace backdroptest;

namespace {

// Drives a lava surface with hand-picked clock values in milliseconds and reads back its scroll,
// wave heights, vertices and draw order. The surface is not created directly: MakeLava adds a
// water manager under the hell theme and picks the surface up from BaseLava's instance pointer.
// The first GraphicUpdate only sets the clock's starting point, so a test that measures motion
// calls it at least twice. The wave state is reached through static calls on BaseLava and so is
// not tied to one surface.
class LavaSurfaceTest : public BackdropFixture {
 protected:
  // Theme and textures are set before the water manager is added, because the surface comes into
  // being with it. EXPECT is used since gtest's ASSERT macros need a void function; a null result
  // therefore reaches the caller, which has to check it.
  PCLava* MakeLava(bool bTextures = true) {
    CommonGameData::SetTheme(kThemeHell);
    if (bTextures) LoadLavaTextures("Hell");
    m_pWater = ZymCreate<WaterMan>();
    AddTask(m_pWater);
    PCLava* pLava = dynamic_cast<PCLava*>(BaseLava::c_pTheInstance);
    EXPECT_NE(nullptr, pLava);
    return pLava;
  }
  // Moves the manager's level without a word to the surface, as a restore
  // does.
  void SetLevelQuietly(float level) {
    uint8_t bytes[21];
    // The writes add up to the buffer's 21 bytes: four values of 4 bytes and five single bytes,
    // with the level in both floats.
    SnapshotWriter w(bytes, sizeof(bytes));
    w.PutFloat(level);
    w.PutFloat(level);
    w.PutS32(-1);
    w.PutU8(1);
    w.PutU8(0xCD);
    w.PutU8(0);
    w.PutU8(0xCD);
    w.PutU32(0);
    w.PutU8(0);
    SnapshotReader in(bytes, sizeof(bytes), true);
    m_pWater->RestoreFrom(in);
    // A failed ASSERT leaves only this helper; the calling test would carry on.
    ASSERT_FALSE(in.IsFailed());
  }
  WaterMan* m_pWater = nullptr;
};

TEST_F(LavaSurfaceTest, TheTexturesScrollHalfAWidthInTenSeconds) {
  PCLava* pLava = MakeLava();
  ASSERT_NE(nullptr, pLava);
  EXPECT_EQ(0.0f, pLava->GetScroll());
  pLava->GraphicUpdate(2000);
  EXPECT_EQ(0.0f, pLava->GetScroll());
  // The scroll runs downwards at 0.05 a second and wraps into 0 to 1: ten seconds give -0.5, kept
  // as 0.5; ten more reach 0; two more give -0.1, kept as 0.9.
  pLava->GraphicUpdate(12000);
  EXPECT_EQ(0.5f, pLava->GetScroll());
  pLava->GraphicUpdate(22000);
  EXPECT_EQ(0.0f, pLava->GetScroll());
  pLava->GraphicUpdate(24000);
  EXPECT_NEAR(0.9f, pLava->GetScroll(), 1e-6f);
}

TEST_F(LavaSurfaceTest, AClockRunningBackwardsNeitherScrollsNorMovesTheWaves) {
  PCLava* pLava = MakeLava();
  ASSERT_NE(nullptr, pLava);
  pLava->GraphicUpdate(5000);
  pLava->GraphicUpdate(7000);
  const float scroll = pLava->GetScroll();
  const BaseLava::WaveState before = BaseLava::GetWaveState();
  pLava->GraphicUpdate(3000);
  EXPECT_EQ(scroll, pLava->GetScroll());
  EXPECT_EQ(before.m_fNoise, BaseLava::GetWaveState().m_fNoise);
  EXPECT_EQ(before.m_fPhase, BaseLava::GetWaveState().m_fPhase);
  // The earlier time is still stored, in seconds, so the next forward step counts from it and not
  // from the 7000 reached before.
  EXPECT_EQ(3.0f, BaseLava::GetWaveState().m_fLastTime);
  // Standing still, the waves keep their shape from frame to frame.
  std::vector<float> heights;
  for (uint32_t i = 0; i < BaseLava::kNumSamples; ++i) heights.push_back(pLava->GetWaveHeight(i));
  pLava->GraphicUpdate(2000);
  for (uint32_t i = 0; i < BaseLava::kNumSamples; ++i) ASSERT_EQ(heights[i], pLava->GetWaveHeight(i)) << i;
  pLava->GraphicUpdate(2500);
  EXPECT_NEAR(scroll - 0.025f, pLava->GetScroll(), 1e-6f);
}

TEST_F(LavaSurfaceTest, TheWavesIgnoreTheWind) {
  PCLava* pLava = MakeLava();
  ASSERT_NE(nullptr, pLava);
  std::vector<std::vector<float>> runs;
  for (float wind : {0.0f, -3.0f, 5.0f}) {
    m_Wind.m_fWind = wind;
    // Each run starts from the same cleared state; noise and phase left by the run before could
    // otherwise change the heights.
    BaseLava::GetWaveState() = BaseLava::WaveState{0.0f, 0.0f, 0.0f, false};
    pLava->UpdateWaveHeight(0.5f);
    std::vector<float> heights;
    for (uint32_t i = 0; i < BaseLava::kNumSamples; ++i) heights.push_back(pLava->GetWaveHeight(i));
    runs.push_back(heights);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0], runs[2]);
}

TEST_F(LavaSurfaceTest, AtLevelTwentyTheBandSitsOnTheLevelAndTheBodyFillsBelow) {
  PCLava* pLava = MakeLava();
  ASSERT_NE(nullptr, pLava);
  pLava->GraphicUpdate(1000);
  const std::vector<XCoord3f> band = Coords(pLava->GetWaveSet());
  const std::vector<XCoord2f> bandUv = TexCoords(pLava->GetWaveSet());
  // 514 is two vertices for each of 256 columns plus one extra at either end. Column c has its
  // lower vertex at 1 + 2c and its upper at 2 + 2c, so column 255 ends at index 512.
  ASSERT_EQ(514u, band.size());
  EXPECT_EQ(20.0f, band[0].y);
  EXPECT_EQ(24.0f + pLava->GetWaveHeight(0), band[2].y);
  for (uint32_t c = 1; c < 256; ++c) {
    ASSERT_EQ(20.0f, band[1 + 2 * c].y) << c;
    ASSERT_EQ(20.0f + 4.0f + pLava->GetWaveHeight(c), band[2 + 2 * c].y) << c;
    ASSERT_EQ(0.0f, bandUv[1 + 2 * c].y) << c;
    ASSERT_EQ(1.0f, bandUv[2 + 2 * c].y) << c;
  }
  EXPECT_NEAR(840.0f + pLava->GetWaveOffset(255), band[512].x, 1e-2f);
  EXPECT_NEAR(2.0f, bandUv[512].x, 1e-5f);

  const std::vector<XCoord3f> body = Coords(pLava->GetBodySet());
  // Eight rows of 66 vertices: row 0 ends at height -260 and row 7 at 20, which is the level.
  ASSERT_EQ(528u, body.size());
  EXPECT_EQ(-300.0f, body[0].y);
  EXPECT_EQ(-200.0f, body[0].x);
  for (uint32_t row = 0; row < 8; ++row) EXPECT_EQ(-300.0f + 40.0f * (float)(row + 1), body[row * 66 + 65].y) << row;
  EXPECT_NEAR(840.0f, body[65].x, 1e-3f);
  EXPECT_EQ(20.0f, body.back().y);
}

TEST_F(LavaSurfaceTest, ARiseMovesTheBandAndTheBodyInTheSameFrame) {
  PCLava* pLava = MakeLava();
  ASSERT_NE(nullptr, pLava);
  pLava->GraphicUpdate(1000);
  SetLevelQuietly(36.0f);
  // The restore alone leaves the vertices at 20; they move only when GraphicUpdate reads the level
  // again.
  EXPECT_EQ(20.0f, Coords(pLava->GetBodySet()).back().y);
  pLava->GraphicUpdate(1016);
  EXPECT_EQ(36.0f, Coords(pLava->GetBodySet()).back().y);
  EXPECT_EQ(36.0f, Coords(pLava->GetWaveSet())[0].y);
}

TEST_F(LavaSurfaceTest, TheNodeDrawsTheBodyThenTheBandWithTheScroll) {
  PCLava* pLava = MakeLava();
  ASSERT_NE(nullptr, pLava);
  ASSERT_TRUE(pLava->IsDrawable());
  ASSERT_NE(nullptr, pLava->GetNode());
  EXPECT_EQ(0u, pLava->GetNode()->GetUserId());
  pLava->GraphicUpdate(1000);
  pLava->GraphicUpdate(5000);
  RecordingAction action;
  pLava->Draw(action.Get(), pLava->GetNode());
  const std::vector<XContainer*> expected = {pLava->GetBodyShader(), pLava->GetBodySet(), pLava->GetWaveShader(),
                                             pLava->GetWaveSet()};
  EXPECT_EQ(expected, action.m_Dispatched);
  // Four seconds at 0.05 take the scroll from 0 to -0.2, wrapped to 0.8.
  EXPECT_NEAR(0.8f, pLava->GetPlacement()->GetOffset().x, 1e-6f);
  EXPECT_EQ(0.0f, pLava->GetPlacement()->GetOffset().y);
  // Both shaders are opaque and repeat, their coordinates from the one
  // placement.
  for (XSimpleShader* pShader : {pLava->GetBodyShader(), pLava->GetWaveShader()}) {
    ASSERT_EQ(1u, pShader->GetTextureStages().GetCount());
    EXPECT_EQ(kAddressModeRepeat, pShader->GetTextureStages()[0]->GetAddressModeS());
    EXPECT_EQ(pLava->GetPlacement(), pShader->GetTextureStages()[0]->GetTextureGen());
  }
}

TEST_F(LavaSurfaceTest, AMissingTextureLeavesTheLavaUndrawnWithAnError) {
  // Only the base texture is loaded, so the log has to name the gradient.
  LoadBitmap("Hell_LavaBase");
  PCLava* pLava = nullptr;
  const std::string log = vistest::Logged([&] { pLava = MakeLava(false); });
  ASSERT_NE(nullptr, pLava);
  EXPECT_NE(std::string::npos, log.find("Hell_LavaGradientTop")) << log;
  EXPECT_FALSE(pLava->IsDrawable());
  RecordingAction action;
  pLava->Draw(action.Get(), pLava->GetNode());
  EXPECT_TRUE(action.m_Dispatched.empty());
  // The geometry is still built to the level even though nothing can be drawn.
  pLava->GraphicUpdate(100);
  EXPECT_EQ(20.0f, Coords(pLava->GetBodySet()).back().y);
}

}  // namespace
