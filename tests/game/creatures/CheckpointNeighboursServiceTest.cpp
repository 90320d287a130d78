// The creature area's answers to the checkpoint manager: the x of the
// creature manager's current creature.
#include <gtest/gtest.h>
#include <memory>

#include "creatures/CheckpointNeighboursService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "physics/CollisionMan.h"

using namespace vistest;

namespace {

// Fixture with game data, two creature meshes and a collision manager, but no creature manager:
// m_pPlobs stays null until a test makes one, so the service can be asked in both states.
class CheckpointServiceTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    LoadMesh("DeathPlunger", {{"Base", 1.0f}});
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
  }
  void TearDown() override {
    // Null when a test stops before making the manager; otherwise it is cleaned up and released
    // ahead of the collision manager and game data set up before it.
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(CheckpointServiceTest, CurrentCreaturesX) {
  CheckpointNeighboursService& service = CheckpointNeighboursService::Instance();
  // A marker value: the failed call below must leave it unchanged.
  float x = -1.0f;
  EXPECT_FALSE(service.GetCurrentPlobX(x));
  EXPECT_EQ(x, -1.0f);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  // A manager without a current creature.
  EXPECT_FALSE(service.GetCurrentPlobX(x));
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  // The dummy is the table's first creature, hence index 0.
  m_pPlobs->SetCurrentPlob(0);
  // The x differs from the y and is exact in binary, so plain equality works.
  pPlob->SetPosition(37.5f, 12.0f, false);
  ASSERT_TRUE(service.GetCurrentPlobX(x));
  EXPECT_EQ(x, 37.5f);
}

}  // namespace
