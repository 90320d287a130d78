// Random placements and drops on a landscape manager's landscape: the
// number of logic-stream draws, surfaces found in open and cavern
// landscapes, the water and box tests, drops starting above the top of an
// open level, the second look at a column beside crates, and failures.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "LandscapeTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "backdrop/api/BackdropFallback.h"
#include "course/api/HazardsFallback.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/LandscapeMan.h"
#include "online/api/NetworkFallback.h"
#include "physics/api/CollisionsFallback.h"

using landtest::Fill;
using landtest::kRock;
using landtest::Logged;
using landtest::Settle;

namespace {

// The water, the bodies and the drop obstacles placements keep clear of.
class PlacementWorld : public BackdropFallback, public CollisionsFallback, public HazardsFallback {
 public:
  // The level is written even when the result is false, so a caller has to go by the return value
  // to know whether there is water.
  bool GetWaterLevel(float& level) override {
    level = m_fWater;
    return m_bWater;
  }
  // Counts the query before answering it, so tests can tell how many were made. With no m_find set
  // it reports zero bodies and nothing blocks a placement.
  uint32_t FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass, uint32_t max) override {
    ++m_nFindCalls;
    return m_find ? m_find(centre, radius, pX, pClass, max) : 0;
  }
  // Ignores the flag and returns the number of positions written, which stops at max even if
  // m_obstacles holds more.
  uint32_t GetDropObstacleCrates(bool, float* pX, uint32_t max) override {
    uint32_t n = 0;
    for (float x : m_obstacles)
      if (n < max) pX[n++] = x;
    return n;
  }
  bool m_bWater = false;
  float m_fWater = 0.0f;
  int m_nFindCalls = 0;
  std::function<uint32_t(const XVector3&, float, float*, uint32_t*, uint32_t)> m_find;
  std::vector<float> m_obstacles;
};

class CountingNetwork : public NetworkFallback {
 public:
  void NetUpdate() override { ++m_nUpdates; }
  int m_nUpdates = 0;
};

// Puts a LandscapeMan among fake neighbours. Tests seed the logic stream, ask for a placement or
// drop, then compare the next float with AfterDraws to count the draws used.
class PlacementTest : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    m_uPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    // The phase is global, so the old value is kept in m_uPhase and put back by TearDown;
    // otherwise later tests would inherit this one.
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pMan = ZymCreate<LandscapeMan>();
    Logged([&] { m_pMan->Initialize(); });
  }
  void TearDown() override {
    Logged([&] { m_pMan->CleanUp(); });
    // Let go here, while the scoped interfaces are still in place; the fixture's members are
    // destroyed after TearDown.
    m_pMan = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uPhase;
  }
  BaseLandscape& Land() { return m_pMan->GetLandscape(); }
  // The position of the logic stream: the next float after `draws` draws
  // from the seed.
  static float AfterDraws(uint32_t seed, uint32_t draws) {
    // This reseeds the one shared stream, so a test must call AfterDraws first and seed again
    // before the call it measures.
    XApp::SSRCreateLogicalState(seed);
    for (uint32_t i = 0; i < draws; ++i) XApp::SSRLogicalRandFloat();
    return XApp::SSRLogicalRandFloat();
  }

  CommonGameData m_data;
  PlacementWorld m_neighbours;
  CountingNetwork m_network;
  ScopedGameInterface<IHazards> m_useCrates{g_Hazards, &m_neighbours};
  ScopedGameInterface<IBackdrop> m_useBackdrop{g_Backdrop, &m_neighbours};
  ScopedGameInterface<ICollisions> m_useCollisions{g_Collisions, &m_neighbours};
  ScopedGameInterface<INetwork> m_useNetwork{g_Network, &m_network};
  ZymPtr<LandscapeMan> m_pMan;
  uint32_t m_uPhase = 0;
};

TEST_F(PlacementTest, ZeroTriesMakesOneAttemptOfTwoDraws) {
  Fill(Land(), 0, 640, 2560, 1280, kRock);
  Settle(Land());
  const float next = AfterDraws(5, 2);
  XApp::SSRCreateLogicalState(5);
  // Marker values: a failed placement must leave the caller's position as it was.
  XVector3 position = {7.0f, 8.0f, 9.0f};
  EXPECT_FALSE(m_pMan->GetRandomPlacement(1.0f, false, position, 0, 0, 0));
  EXPECT_EQ(next, XApp::SSRLogicalRandFloat());
  EXPECT_EQ(1, m_network.m_nUpdates);
  EXPECT_EQ(7.0f, position.x);
  EXPECT_EQ(9.0f, position.z);
}

TEST_F(PlacementTest, StandsOnTheSurfaceWithinTheColumns) {
  Fill(Land(), 0, 640, 2560, 1280, kRock);
  Settle(Land());
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    XApp::SSRCreateLogicalState(seed);
    XVector3 position = {};
    ASSERT_TRUE(m_pMan->GetRandomPlacement(2.0f, true, position, 0, 0, 50));
    // The position is in the last empty row, 639, directly above the rock that starts at row 640.
    EXPECT_EQ(Land().PixelToWorldY(639), position.y);
    EXPECT_GE(position.x, 16.0f);
    EXPECT_LT(position.x, Land().GetWorldWidth() - 16.0f);
    // The same seed replays the same draws, now limited to columns 100 to 200, which is 24 to 48
    // world units.
    XApp::SSRCreateLogicalState(seed);
    ASSERT_TRUE(m_pMan->GetRandomPlacement(2.0f, true, position, 100, 200, 50));
    EXPECT_GE(position.x, 100 * 0.24f);
    EXPECT_LE(position.x, 200 * 0.24f);
  }
  // Something at every candidate: no position.
  m_neighbours.m_find = [](const XVector3&, float, float*, uint32_t*, uint32_t) -> uint32_t { return 1; };
  // The successful placements above have already raised the count.
  m_neighbours.m_nFindCalls = 0;
  XVector3 position = {};
  EXPECT_FALSE(m_pMan->GetRandomPlacement(2.0f, true, position, 0, 0, 30));
  EXPECT_EQ(31, m_neighbours.m_nFindCalls) << "tries + 1 attempts";
}

TEST_F(PlacementTest, BottomRowWithoutLandIsRefusedByTheWater) {
  XApp::SSRCreateLogicalState(3);
  XVector3 position = {};
  ASSERT_TRUE(m_pMan->GetRandomPlacement(1.0f, false, position, 0, 0, 5));
  EXPECT_EQ(0.0f, position.y) << "the bottom row";
  m_neighbours.m_bWater = true;
  // The water lies one unit below the bottom row's height of 0 and still rules it out, so being
  // above the level is not enough. The seed is the one that succeeded in the dry.
  m_neighbours.m_fWater = -1.0f;
  XApp::SSRCreateLogicalState(3);
  EXPECT_FALSE(m_pMan->GetRandomPlacement(1.0f, false, position, 0, 0, 40));
}

TEST_F(PlacementTest, InACavernRoofTheHeightIsUnderTheRoof) {
  Fill(Land(), 0, 0, 2560, 301, kRock);
  Fill(Land(), 0, 1000, 2560, 1280, kRock);
  Settle(Land());
  m_pMan->SetCavern(true);
  // Rock fills rows 0 to 300 and 1000 to 1279, so the two possible heights are the first and last
  // open rows, 301 and 999.
  const float underRoof = Land().PixelToWorldY(301);
  const float floor = Land().PixelToWorldY(999);
  std::set<float> seen;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    XApp::SSRCreateLogicalState(seed);
    XVector3 position = {};
    ASSERT_TRUE(m_pMan->GetRandomPlacement(0.0f, false, position, 0, 0, 10));
    EXPECT_TRUE(position.y == underRoof || position.y == floor) << position.y;
    seen.insert(position.y);
  }
  // One seed gives one of the heights; over 60 seeds both must turn up.
  EXPECT_EQ(2u, seen.size());
}

TEST_F(PlacementTest, DropsStartAboveAnOpenLevelAndLandOnTheGround) {
  Fill(Land(), 0, 900, 2560, 1280, kRock);
  Settle(Land());
  XApp::SSRCreateLogicalState(11);
  const XVector3 drop = m_pMan->GetRandomDrop(2.9f, -1.0f, true, true, true, false);
  // The offsets cancel before rounding, 32 - 12 - 20 = 0. The trip through a pixel row is repeated
  // here because the comparison is exact.
  const int32_t s = Land().WorldToPixelRow(Land().GetWorldHeight() + 32.0f);
  EXPECT_EQ(Land().PixelToWorldY(s) - 12.0f - 20.0f, drop.z);
  // Unlike GetRandomPlacement, which gives the empty row above the land, a drop's y is the first
  // rock row.
  EXPECT_EQ(Land().PixelToWorldY(900), drop.y) << "the top of the land";
  EXPECT_GE(drop.x, 16.0f);
  // Obstacles all along the level: no drop after 100 passes of one draw each.
  for (float x = 0.0f; x < Land().GetWorldWidth(); x += 3.0f) m_neighbours.m_obstacles.push_back(x);
  // One draw per call plus one for each of 100 passes makes 101.
  const float next = AfterDraws(11, 101);
  XApp::SSRCreateLogicalState(11);
  // Obstacles 3 units apart leave a column between two of them at most 1.5 from the nearer one,
  // well inside 2.9.
  const XVector3 none = m_pMan->GetRandomDrop(2.9f, -1.0f, true, true, true, false);
  EXPECT_EQ(-1.0f, none.x);
  EXPECT_EQ(-1.0f, none.y);
  EXPECT_EQ(-1.0f, none.z);
  EXPECT_EQ(next, XApp::SSRLogicalRandFloat());
}

TEST_F(PlacementTest, ACrateNearbyMakesTheDropLookAtTheSameColumnAgain) {
  Fill(Land(), 0, 900, 2560, 1280, kRock);
  Settle(Land());
  const float radius = 2.9f;
  std::vector<float> xs;
  // Reports a class 8 body 0.87 units to the right of whichever column is asked about, so both
  // looks find it.
  m_neighbours.m_find = [&](const XVector3& centre, float, float* pX, uint32_t* pClass, uint32_t) -> uint32_t {
    xs.push_back(centre.x);
    pX[0] = centre.x + 0.3f * radius;
    pClass[0] = 8;
    return 1;
  };
  // Two draws are the one per call and one for the column; a second column would make it three.
  const float next = AfterDraws(21, 2);
  XApp::SSRCreateLogicalState(21);
  const XVector3 drop = m_pMan->GetRandomDrop(radius, -1.0f, true, true, true, false);
  ASSERT_EQ(2u, xs.size());
  EXPECT_EQ(xs[0], xs[1]);
  EXPECT_EQ(xs[0], drop.x);
  EXPECT_EQ(next, XApp::SSRLogicalRandFloat()) << "the second look draws nothing";
  // A creature-class body there: rejected, a new column every pass.
  xs.clear();
  m_neighbours.m_find = [&](const XVector3& centre, float, float* pX, uint32_t* pClass, uint32_t) -> uint32_t {
    xs.push_back(centre.x);
    pX[0] = centre.x;
    pClass[0] = 2;
    return 1;
  };
  EXPECT_EQ(-1.0f, m_pMan->GetRandomDrop(radius, -1.0f, true, true, true, false).x);
  // One query per pass up to the limit of 100, where the class 8 body led to two queries for one
  // column.
  EXPECT_EQ(100u, xs.size());
}

}  // namespace
