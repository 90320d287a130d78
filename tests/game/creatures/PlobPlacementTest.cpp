// The creature manager's golf placement on a fixture hole: a flat
// landscape, two teams (the second a computer team), the hole's tee and
// target columns.
#include <gtest/gtest.h>
#include <memory>

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobNeighboursFallback.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeNeighboursFallback.h"
#include "physics/CollisionMan.h"

using namespace vistest;

namespace {

class ComputerSecondTeam : public PlobNeighboursFallback {
 public:
  bool IsAITeam(uint32_t team) override { return team == 1; }
};

// Water over the whole level.
class Flooded : public LandscapeNeighboursFallback {
 public:
  bool GetWaterLevel(float& level) override {
    level = 1.0e9f;
    return true;
  }
};

constexpr int32_t kGroundRow = 200;

class PlobPlacementTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    m_pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(pScheme.Get());
    for (uint32_t i = 0; i < 2; ++i) {
      m_Teams[i] = ZymCreate<TeamData>();
      m_Teams[i]->SetNumPlobs(i == 0 ? 3 : 1);
      ASSERT_TRUE(m_pData->AppendGameSlot(m_Teams[i].Get(), 0, "T"));
    }
    CommonGameData::SetGameType(5);
    m_pData->CompleteFrontendToGameData();
    ASSERT_EQ(CommonGameData::GetTotalPlobs(), 4u);
    RuvaCourseCatalogue::CourseInfo* pCourse = m_pData->GetCourseInfo(CommonGameData::GetCurrentCourse());
    ASSERT_TRUE(pCourse);
    const uint32_t hole = CommonGameData::GetCurrentHole();
    pCourse->m_GolferX[hole] = 100;
    pCourse->m_GolferY[hole] = 150;
    pCourse->m_TargetX[hole] = 400;
    pCourse->m_TargetY[hole] = 120;
    pCourse->m_TeeOffFacingLeft[hole] = 1;

    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.24f);
    Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = kGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    land.UpdateCollisionMap();
    for (uint32_t i = 0; i < 8; ++i) land.UpdateCollisionMap();
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
  }
  void TearDown() override {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<TeamData> m_Teams[2];
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(PlobPlacementTest, EveryCreatureStandsUnderItsTeeColumn) {
  ComputerSecondTeam neighbours;
  ScopedGameInterface<IPlobNeighbours> use(g_PlobNeighbours, &neighbours);
  ASSERT_EQ(m_pPlobs->GetNumPlobs(), 4u);
  // Ids run per slot: three of slot 0, then slot 1's computer creature.
  const uint32_t teams[4] = {0, 0, 0, 1};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(m_pPlobs->GetPlob(i)->m_uTeam, teams[i]);
  EXPECT_TRUE(m_pPlobs->IsPlacementPending());
  EXPECT_EQ(m_pPlobs->LogicUpdate(0), 16);
  EXPECT_FALSE(m_pPlobs->IsPlacementPending());
  const BaseLandscape& land = m_pLand->GetLandscape();
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Plob* p = m_pPlobs->GetPlob(i);
    const XVector3& at = p->GetPosition();
    // The column: the tee's for people, the target's for the computer.
    EXPECT_EQ(land.WorldToPixelX(at.x), i == 3 ? 400 : 100);
    // Feet on the surface: land half a unit below, none half a unit above.
    EXPECT_NEAR(land.WorldToPixelRow(at.y), kGroundRow, 1);
    EXPECT_TRUE(land.GetLandAt(at.x, at.y - 0.5f));
    EXPECT_FALSE(land.GetLandAt(at.x, at.y + 0.5f));
    EXPECT_EQ(p->m_eFacing, 0u);  // the hole tees off facing left
    EXPECT_EQ(p->GetCollisionMask() & CollisionMan::kClassPlob, 0u);
  }
  // Every creature is in play from its creation on; the three people share
  // one spot and do not push each other out of it.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(m_pPlobs->GetPlob(i)->IsActive());
  uint32_t count = 0;
  m_pPlobs->GetPlobsInRange(m_pPlobs->GetPlob(0)->GetPosition(), 0.001f, count, nullptr);
  EXPECT_EQ(count, 3u);
}

TEST_F(PlobPlacementTest, ForcedPlacementEndsOnAHostileLevel) {
  // A level under water has no spot: the search gives up after its fixed
  // number of draws and still places the creature (and digs above it).
  Flooded flooded;
  ScopedGameInterface<ILandscapeNeighbours> use(g_LandscapeNeighbours, &flooded);
  m_pPlobs->ForcePlobPlacement(1);
  Plob* p = m_pPlobs->GetPlob(1);
  EXPECT_TRUE(p->IsActive());
  const BaseLandscape& land = m_pLand->GetLandscape();
  EXPECT_GE(p->GetPosition().x, 15.0f);
  EXPECT_LE(p->GetPosition().x, land.GetWorldWidth() - 15.0f);
}

}  // namespace
