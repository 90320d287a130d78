// The laser light: twenty beams placed and sped from the logic stream and
// drawn as thin reddish sprites on the water; a beam past the right edge
// plus 60 comes back from the left at -(its speed + 60) keeping its speed,
// the beams follow the water as it rises, and the 2-byte record.
#include <vector>

#include "XApp/SSRandom.h"
#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/WaterMan.h"
#include "course/LaserLightFantastic.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace lasertest {

// Builds a laser over a blank landscape with water at height 5, then checks it in three ways: by
// replaying the random draws, by planting beam states before a step, and by passing a record
// through a writer and a reader. Setup order matters: the sprite bundle, the seed, the land and
// the water are all in place before the laser is initialized. The tests read both the laser's own
// beam arrays and the sprite arrays, so the two must agree after a step.
class LaserLightFantasticTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pSheet = vistest::SpriteSheet("Laser", 3);
    LoadBundle("bundles:/Laser.bdl", {{"Laser", m_pSheet.Get()}});
    // Seeded before the laser draws its beams; the first test seeds with 11 again to get the same
    // numbers, so no other logic draw may slip in between.
    XApp::SSRCreateLogicalState(11);
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.5f);
    vistest::Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0})); });
    m_fWidth = land.GetWorldWidth();
    m_pWater = ZymCreate<WaterMan>();
    m_pWater->SetWaterLevel(5.0f);
    m_pLaser = ZymCreate<LaserLightFantastic>();
    m_pLaser->Initialize();
  }
  // Releases in reverse order of creation, the laser before the water and land it was set up with.
  void TearDown() override {
    m_pLaser = nullptr;
    m_pWater = nullptr;
    m_pLand = nullptr;
    m_pSheet = nullptr;
    VisualsFixture::TearDown();
  }
  ZymPtr<XSpriteSetDescriptor> m_pSheet;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<WaterMan> m_pWater;
  ZymPtr<LaserLightFantastic> m_pLaser;
  float m_fWidth = 0.0f;
};

TEST_F(LaserLightFantasticTest, BeamsStartFromTheLogicStreamAsThinReddishSpritesOnTheWater) {
  // With a zero width every place draw would give x = 0 and the start positions would prove
  // nothing.
  ASSERT_GT(m_fWidth, 0.0f);
  XSpriteSetInstance* p = m_pLaser->GetSprites();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetNumSprites(), LaserLightFantastic::kNumBeams);
  // The same draws again: place, then speed, beam by beam, then one step.
  XApp::SSRCreateLogicalState(11);
  for (uint32_t i = 0; i < LaserLightFantastic::kNumBeams; ++i) {
    const float x = XApp::SSRLogicalRandFloat() * m_fWidth;
    // A draw of 0.5 gives a speed of 60.
    const float speed = XApp::SSRLogicalRandFloat() * 100.0f + 10.0f;
    // Initializing already includes one step, so the beam is found one full speed past its drawn
    // place.
    float expected = x + speed;
    // Strictly greater: a beam exactly on the limit stays. With speed 20 the return point is -80.
    if (expected > m_fWidth + 60.0f) expected = -(speed + 60.0f);
    EXPECT_EQ(m_pLaser->m_fBeamSpeed[i], speed) << i;
    EXPECT_EQ(m_pLaser->m_fBeamX[i], expected) << i;
    EXPECT_EQ(p->EditSpriteVisibilities()[i], 1) << i;
    EXPECT_EQ(p->EditSpriteSizes()[i].x, 60.0f);
    EXPECT_EQ(p->EditSpriteSizes()[i].y, 1.0f);
    const XColor4ub c = p->EditSpriteColors()[i];
    EXPECT_EQ((int)c.r, 96);
    EXPECT_EQ((int)c.g, 64);
    EXPECT_EQ((int)c.b, 64);
    EXPECT_EQ((int)c.a, 255);
    EXPECT_EQ(p->EditSpritePositions()[i].x, expected);
    EXPECT_EQ(p->EditSpritePositions()[i].y, 5.0f);
  }
}

TEST_F(LaserLightFantasticTest, ABeamPastTheEdgeComesBackFromTheLeftAndBeamsFollowTheWater) {
  struct Case {
    const char* pName;
    float x;
    float speed;
    float after;
  };
  const float edge = m_fWidth + 60.0f;
  const Case cases[] = {
      {"reaches the edge exactly", edge - 20.0f, 20.0f, edge},
      {"passes the edge", edge - 10.0f, 20.0f, -(20.0f + 60.0f)},
      {"far left", -100.0f, 35.0f, -65.0f},
  };
  // Only the first three beams are planted; the others keep their starting state, so the last loop
  // checks just their height.
  for (uint32_t i = 0; i < 3; ++i) {
    m_pLaser->m_fBeamX[i] = cases[i].x;
    m_pLaser->m_fBeamSpeed[i] = cases[i].speed;
  }
  m_pWater->SetWaterLevel(9.5f);
  // The whole speed is added per step, not scaled by the 16 passed in: -100 + 35 = -65.
  m_pLaser->LogicUpdate(16);
  XSpriteSetInstance* p = m_pLaser->GetSprites();
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m_pLaser->m_fBeamX[i], cases[i].after) << cases[i].pName;
    EXPECT_EQ(m_pLaser->m_fBeamSpeed[i], cases[i].speed) << cases[i].pName;
    EXPECT_EQ(p->EditSpritePositions()[i].x, cases[i].after) << cases[i].pName;
  }
  for (uint32_t i = 0; i < LaserLightFantastic::kNumBeams; ++i) EXPECT_EQ(p->EditSpritePositions()[i].y, 9.5f) << i;
}

TEST_F(LaserLightFantasticTest, RecordIsTheFlagByteThenTheTaskByte) {
  m_pLaser->m_uFlag = 0xA5;
  std::vector<uint8_t> bytes(m_pLaser->GetDataSize());
  ASSERT_EQ(bytes.size(), 2u);
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  EXPECT_EQ(m_pLaser->SnapshotTo(out), 2u);
  EXPECT_EQ(bytes[0], 0xA5);
  // Cleared so that 0xA5 can only come back from the record.
  m_pLaser->m_uFlag = 0;
  SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
  EXPECT_EQ(m_pLaser->RestoreFrom(check), 2u);
  EXPECT_EQ(m_pLaser->m_uFlag, 0) << "the checking pass applies nothing";
  SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
  EXPECT_EQ(m_pLaser->RestoreFrom(apply), 2u);
  EXPECT_EQ(m_pLaser->m_uFlag, 0xA5);
  // A record cut short fails.
  SnapshotReader cut(bytes.data(), 1, false);
  // The flag byte fits but the task byte is missing; the failure is read from the reader, not from
  // the returned size.
  m_pLaser->RestoreFrom(cut);
  EXPECT_TRUE(cut.IsFailed());
}

}  // namespace lasertest
