// The course's surface areas of a hole: their set-up in world units, the
// lookups (an edge point is outside, a margin beyond the radius finds
// nothing), a crater on the green becoming sand and the run-time areas
// dropped without a turn logic or a matching type, and the land bounce
// with the surface's factors and with the rubber ball's stone.
#include <memory>

#include "PhysicsTestSupport.h"
#include "data/CommonGameData.h"

namespace {

using physicstest::FakeNeighbours;
using physicstest::PhysicsTest;
using physicstest::ProbeBody;

// ---- Course surfaces -----------------------------------------------------------

TEST_F(PhysicsTest, SurfaceAreasCratersAndTheRubberBall) {
  FakeNeighbours world;
  BaseLandscape& land = MakeLand(200);
  auto pData = std::make_unique<CommonGameData>();
  pData->GetGameData().m_nCurrentCourse = 1;
  pData->GetGameData().m_nCurrentHole = 3;
  auto pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
  pCourse->m_NumCollisionTypes = 4;
  const uint32_t kinds[4] = {0, 1, 3, 2};  // fairway, green, sand, rough
  for (uint32_t k = 0; k < 4; ++k) {
    pCourse->m_CollisionTypes[k].m_LandscapeType = kinds[k];
    pCourse->m_CollisionTypes[k].m_CollisionRestitution = 0.5f + 0.1f * (float)k;
  }
  // One green area on hole 3: centre (100, 60) level pixels, radius 20.
  pCourse->m_NumCollisionAreas[3] = 1;
  RuvaCourseCatalogue::CollisionArea& green = pCourse->m_CollisionAreas[3][41];
  green = RuvaCourseCatalogue::CollisionArea{};
  green.m_nType = 1;
  green.m_fLevelX = 100.7f;
  green.m_fLevelY = 60.2f;
  green.m_nDiameter = 20;
  green.m_bActive = 1;
  m_pMan->SetCourseInfo(pCourse.get());
  m_pMan->SetUpCollisionAreas();
  EXPECT_FLOAT_EQ(green.m_fWorldX, 100.0f * 0.24f);
  EXPECT_FLOAT_EQ(green.m_fWorldY, (float)(land.GetBottomRow() - 60) * 0.24f);
  EXPECT_EQ(green.m_nWorldDiameter, 4u);  // 20 x 0.24 truncated

  world.m_uAreas = 1;
  const XVector3 centre = {green.m_fWorldX, green.m_fWorldY, 0.0f};
  EXPECT_EQ(m_pMan->GetCollisionArea(centre, 0.0f), &green);
  EXPECT_EQ(m_pMan->GetCollisionType(centre, 0.0f)->m_LandscapeType, 1u);
  // On the edge is outside; a margin beyond the radius finds nothing.
  const XVector3 edge = {centre.x + 4.0f, centre.y, 0.0f};
  EXPECT_EQ(m_pMan->GetCollisionArea(edge, 0.0f), nullptr);
  EXPECT_EQ(m_pMan->GetCollisionType(edge, 0.0f), &pCourse->m_CollisionTypes[0]);
  EXPECT_EQ(m_pMan->GetCollisionArea(centre, 5.0f), nullptr);

  // A crater on the green becomes sand; without a turn logic or a stone
  // type nothing is added.
  m_pMan->AddNewBunkerCollisionArea(centre, 2.5f, CollisionMan::kSand);
  EXPECT_EQ(world.m_uAreas, 2u);
  EXPECT_EQ(pCourse->m_CollisionAreas[3][40].m_nWorldDiameter, 2u);
  EXPECT_EQ(m_pMan->GetCollisionType(centre, 0.0f)->m_LandscapeType, 3u);
  m_pMan->AddNewBunkerCollisionArea(centre, 2.5f, CollisionMan::kStone);
  EXPECT_EQ(world.m_uAreas, 2u);
  world.m_bTurnLogic = false;
  EXPECT_EQ(m_pMan->GetCollisionArea(centre, 0.0f), nullptr);
  m_pMan->AddNewBunkerCollisionArea(centre, 2.5f, CollisionMan::kSand);
  world.m_bTurnLogic = true;
  EXPECT_EQ(world.m_uAreas, 2u);

  // The land bounce uses the surface's restitution with the surface-types
  // flag, and the stone type while the rubber ball runs.
  ProbeBody* p = Body(centre.x, centre.y, 0.5f, 0.5f, 0x4, 0x1);
  p->m_uPhysicsFlags |= CollidableEntity::kSurfaceTypes;
  p->SetVelocity(XVector3{0.0f, -10.0f, 0.0f}, false);
  EXPECT_EQ(m_pMan->BounceCollidableEntities(p, nullptr, XVector3{0.0f, 1.0f, 0.0f}), &pCourse->m_CollisionTypes[2]);
  EXPECT_FLOAT_EQ(p->GetVelocity().y, 10.0f * 0.7f * 0.5f);
  world.m_bRubber = true;
  pCourse->m_CollisionTypes[3].m_LandscapeType = 4;
  EXPECT_EQ(m_pMan->BounceCollidableEntities(p, nullptr, XVector3{0.0f, 1.0f, 0.0f}), &pCourse->m_CollisionTypes[3]);
  m_pMan->SetCourseInfo(nullptr);
}

}  // namespace
