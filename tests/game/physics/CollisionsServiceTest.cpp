// The collision manager's door (CollisionsService) as the areas above the
// physics use it: without a manager every method answers as the fallback
// says an unregistered interface does; with one, the surface and area under
// a point, the run-time bunkers, the checks, the table of volumes, the
// ignored body and gravity are the manager's own answers.
#include <cstdio>
#include <memory>
#include <string>

#include "PhysicsTestSupport.h"
#include "data/CommonGameData.h"
#include "physics/CollisionsService.h"
#include "physics/api/CollisionsFallback.h"

namespace {

using physicstest::FakeNeighbours;
using physicstest::PhysicsTest;
using physicstest::ProbeBody;

// Every answer of the contract at a few points, written out so two
// implementations can be compared whole.
std::string Answers(ICollisions& door) {
  // The out parameters start at values no answer would give by chance, 9 for the numbers and 7 for
  // the land point, so the text shows which ones a call left alone. In the text expected without a
  // manager, surface and area keep their 9s, while the sphere's count is written to 0.
  std::string out;
  char line[160];
  const XVector3 points[] = {{0.0f, 0.0f, 0.0f}, {30.0f, 20.0f, 0.0f}};
  for (const XVector3& p : points) {
    ICollisions::Surface surface{9, 9, 9};
    uint32_t area = 9, count = 9;
    const bool bSurface = door.GetSurfaceAt(p, surface);
    const bool bArea = door.GetAreaValueAt(p, area);
    XString particle;
    const bool bParticle = door.GetSurfaceParticleAt(p, particle);
    CollisionVolume volume;
    volume.m_vCentre = p;
    volume.m_fHalfWidth = volume.m_fHalfHeight = 1.0f;
    XVector3 landPoint = {7.0f, 7.0f, 7.0f}, contact = landPoint;
    const bool bLand = door.CheckForLandscapeCollision(volume, XVector3{0.0f, -10.0f, 0.0f}, landPoint, contact);
    CollidableEntity** ppFound = door.SphereCheck(p, 50.0f, nullptr, count, 0);
    // The address only has to be non-null, and it is never dereferenced. The check prints whether
    // pBelow is still set, so a 0 after the height means HeightCheck cleared it.
    static int s_sentinel;
    CollidableEntity* pBelow = reinterpret_cast<CollidableEntity*>(&s_sentinel);
    const float height = door.HeightCheck(p, 100.0f, nullptr, 0, false, &pBelow);
    // RayCheck may shorten the ray by writing to its end point, so end.y is printed as well. An
    // untouched end reads 0 - 100 = -100 for the first point and 20 - 100 = -80 for the second.
    XVector3 end = {p.x, p.y - 100.0f, 0.0f};
    const bool bRay = door.RayCheck(p, end, nullptr, 0, nullptr);
    std::snprintf(line, sizeof line,
                  "surface %d %u %u %u area %d %u particle %d '%s' land %d %g sphere %d %u height %g %d ray %d %g|",
                  bSurface, surface.kind, surface.typeValue, surface.defaultClub, bArea, area, bParticle,
                  particle.c_str(), bLand, landPoint.x, ppFound != nullptr, count, height, pBelow != nullptr, bRay,
                  end.y);
    out += line;
  }
  // Gravity is read before the SetGravity call at the end of this function, so the text holds the
  // value the door had on entry and not the -50 set below.
  const XVector3 g = door.GetGravity();
  std::snprintf(line, sizeof line, "running %d volumes %u volume0 %d owner0 %d gravity %g %g low %d", door.IsRunning(),
                door.GetNumVolumes(), door.GetCollisionVolume(0) != nullptr, door.GetOwner(0) != nullptr, g.x, g.y,
                door.IsLowGravity());
  out += line;
  // The calls that change something leave nothing to see without a manager.
  door.AddBunkerArea(points[0], 2.0f, CollisionMan::kSand);
  door.ProdNearbyObjects(CollisionMan::kMaskEverything, points[0], 10.0f, nullptr, false);
  door.IgnoreEntity(nullptr);
  door.SwapCollisionVolumes(0, 1);
  door.SetGravity(XVector3{0.0f, -50.0f, 0.0f});
  return out;
}

// The fallback is held to the literal text first and the door to the same text after it, so a
// failure tells which of the two has changed.
TEST_F(PhysicsTest, WithoutAManagerTheDoorAnswersAsAnUnregisteredContract) {
  // The fixture's pointer is the manager's owner, so clearing it destroys the manager and
  // c_pTheInstance becomes null, as the next line requires.
  m_pMan = nullptr;
  ASSERT_EQ(CollisionMan::c_pTheInstance, nullptr);
  EXPECT_EQ(CollisionsService::Running(), nullptr);
  CollisionsFallback fallback;
  const std::string expected =
      std::string("surface 0 9 9 9 area 0 9 particle 0 '' land 0 7 sphere 0 0 height -1 0 ray 0 -100|") +
      "surface 0 9 9 9 area 0 9 particle 0 '' land 0 7 sphere 0 0 height -1 0 ray 0 -80|" +
      "running 0 volumes 0 volume0 0 owner0 0 gravity 0 -200 low 0";
  EXPECT_EQ(Answers(fallback), expected);
  EXPECT_EQ(Answers(CollisionsService::Instance()), expected);
  // With a new manager in the same test, Running() has to change from null to the service, so it
  // cannot keep its first answer.
  m_pMan = ZymCreate<CollisionMan>();
  m_pMan->Initialize();
  EXPECT_EQ(CollisionsService::Running(), &CollisionsService::Instance());
}

TEST_F(PhysicsTest, WithAManagerTheDoorGivesTheManagersAnswers) {
  FakeNeighbours world;
  CollisionsService& door = CollisionsService::Instance();
  BaseLandscape& land = MakeLand(200);
  auto pData = std::make_unique<CommonGameData>();
  pData->GetGameData().m_nCurrentCourse = 1;
  pData->GetGameData().m_nCurrentHole = 3;
  auto pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
  pCourse->m_NumCollisionTypes = 3;
  const uint32_t kinds[3] = {0, 1, 3};  // fairway, green, sand
  // Index, kind, value and club all differ for an entry, so a mix-up between them shows: the sand
  // entry is index 2 with kind 3, value 22 and club 12.
  for (uint32_t k = 0; k < 3; ++k) {
    pCourse->m_CollisionTypes[k].m_LandscapeType = kinds[k];
    pCourse->m_CollisionTypes[k].m_CollisionTypeValue = 20 + k;
    pCourse->m_CollisionTypes[k].m_CollisionDefaultClub = 10 + k;
  }
  // The other entries keep an empty particle name, which the lookup at the origin relies on
  // further down.
  pCourse->m_CollisionTypes[1].m_Particle = "GreenSpray";
  // A green area of value 7 on hole 3: centre (100, 60) level pixels.
  pCourse->m_NumCollisionAreas[3] = 1;
  RuvaCourseCatalogue::CollisionArea& green = pCourse->m_CollisionAreas[3][41];
  green = RuvaCourseCatalogue::CollisionArea{};
  green.m_nType = 1;
  // Level rows count down from the top while world y counts up from the bottom row, so the
  // matching world point is x = 100 x 0.24 = 24 and y = (bottom row - 60) x 0.24.
  green.m_fLevelX = 100.0f;
  green.m_fLevelY = 60.0f;
  // A diameter of 20 pixels is a radius of 10 x 0.24 = 2.4 units. The case 4 units to the right of
  // the centre is therefore outside the green.
  green.m_nDiameter = 20;
  green.m_CollisionAreaValue = 7;
  green.m_bActive = 1;
  // The live number of areas belongs to the turn logic, here the fake. It starts at the one green,
  // and adding the bunker has to raise it to 2.
  world.m_uAreas = 1;

  // No course yet: no surface, no area.
  const XVector3 centre = {100.0f * 0.24f, (float)(land.GetBottomRow() - 60) * 0.24f, 0.0f};
  ICollisions::Surface surface;
  uint32_t value = 0;
  EXPECT_FALSE(door.GetSurfaceAt(centre, surface));
  EXPECT_FALSE(door.GetAreaValueAt(centre, value));
  // The course has to be set before the areas are set up, since they are described in it.
  m_pMan->SetCourseInfo(pCourse.get());
  m_pMan->SetUpCollisionAreas();

  // In the area its type and value; outside the course's first type.
  struct Case {
    XVector3 point;
    uint32_t kind, typeValue, club;
    bool bArea;
  };
  const Case cases[] = {
      {centre, 1, 21, 11, true},
      {XVector3{centre.x + 4.0f, centre.y, 0.0f}, 0, 20, 10, false},
      {XVector3{0.0f, 0.0f, 0.0f}, 0, 20, 10, false},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that where there is no area the check below also proves that a
    // false return left the value alone.
    value = 0;
    ASSERT_TRUE(door.GetSurfaceAt(c.point, surface));
    EXPECT_EQ(surface.kind, c.kind);
    EXPECT_EQ(surface.typeValue, c.typeValue);
    EXPECT_EQ(surface.defaultClub, c.club);
    uint32_t kind = 99;
    EXPECT_TRUE(door.GetSurfaceKindAt(c.point, kind));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(door.GetAreaValueAt(c.point, value), c.bArea);
    EXPECT_EQ(value, c.bArea ? 7u : 0u);
  }
  XString particle;
  ASSERT_TRUE(door.GetSurfaceParticleAt(centre, particle));
  EXPECT_STREQ(particle.c_str(), "GreenSpray");
  // The same string is passed again on purpose: a type without a particle still returns true and
  // must replace the earlier name with an empty one.
  ASSERT_TRUE(door.GetSurfaceParticleAt(XVector3{0.0f, 0.0f, 0.0f}, particle));
  EXPECT_STREQ(particle.c_str(), "");
  // Land under a box resting in the ground, none under one in the air.
  CollisionVolume volume;
  volume.m_fHalfWidth = volume.m_fHalfHeight = 2.0f;
  // The radius has to enclose the box: its corners are 2 x sqrt(2), about 2.83, from the centre.
  volume.m_fRadius = 3.0f;
  XVector3 landPoint, contact, managersLand, managersContact;
  // The ground's top is at a world y of about 13. A box centred at 14 spans 12 to 16 and cuts into
  // it, while one at 40 spans 38 to 42 and is clear.
  for (float y : {14.0f, 40.0f}) {
    volume.m_vCentre = XVector3{60.0f, y, 0.0f};
    const bool bDoor = door.CheckForLandscapeCollision(volume, XVector3{0.0f, 0.0f, 0.0f}, landPoint, contact);
    EXPECT_EQ(bDoor, y < 20.0f);
    EXPECT_EQ(bDoor,
              m_pMan->CheckForLandscapeCollision(volume, XVector3{0.0f, 0.0f, 0.0f}, managersLand, managersContact));
    if (bDoor) {
      EXPECT_EQ(landPoint.y, managersLand.y);
    }
  }
  // A blast's bunker on the green turns it to sand, with no area value.
  door.AddBunkerArea(centre, 2.5f, CollisionMan::kSand);
  EXPECT_EQ(world.m_uAreas, 2u);
  ASSERT_TRUE(door.GetSurfaceAt(centre, surface));
  EXPECT_EQ(surface.kind, 3u);
  // The bunker counts as an area, so the call returns true with a value of 0. A point in no area
  // returns false instead.
  ASSERT_TRUE(door.GetAreaValueAt(centre, value));
  EXPECT_EQ(value, 0u);

  // The checks and the table are the manager's.
  ProbeBody* pA = Body(10.0f, 30.0f, 1.0f, 1.0f, CollisionMan::kClassRound, CollisionMan::kMaskEverything);
  ProbeBody* pB = Body(14.0f, 30.0f, 1.0f, 1.0f, CollisionMan::kClassCrate, CollisionMan::kMaskEverything);
  EXPECT_TRUE(door.IsRunning());
  EXPECT_EQ(door.GetNumVolumes(), m_pMan->GetNumVolumes());
  ASSERT_EQ(door.GetNumVolumes(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    // These are pointers, so equality means the door hands out the manager's own records and not
    // copies.
    EXPECT_EQ(door.GetCollisionVolume(i), m_pMan->GetCollisionVolume(i));
    EXPECT_EQ(door.GetOwner(door.GetCollisionVolume(i)->m_iOwner), i == 0 ? pA : pB);
  }
  uint32_t count = 0;
  // Both bodies are within 5 units of the point. Here pA is left out as the ignored body, and a
  // class mask of 0 filters nothing. The next call ignores nobody and reaches the same count
  // through the crate mask.
  CollidableEntity** ppFound = door.SphereCheck(XVector3{12.0f, 30.0f, 0.0f}, 5.0f, pA, count, 0);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(ppFound[0], pB);
  door.SphereCheck(XVector3{12.0f, 30.0f, 0.0f}, 5.0f, nullptr, count, CollisionMan::kClassCrate);
  EXPECT_EQ(count, 1u);
  // This column is well away from the bodies at x = 10 and 14, so the land is what the checks
  // meet. It lies about 17 units below, within the reach of 40, and -1 would mean nothing was
  // found.
  const XVector3 above = {40.0f, 30.0f, 0.0f};
  const float height = door.HeightCheck(above, 40.0f, nullptr, 0, false, nullptr);
  EXPECT_NE(height, -1.0f);
  EXPECT_EQ(height, m_pMan->HeightCheck(above, 40.0f, nullptr, 0, false, nullptr));
  // Each call gets its own end point because a hit moves it to where the ray stopped, which is
  // above the 0 it started with.
  XVector3 end = {40.0f, 0.0f, 0.0f}, managersEnd = end;
  EXPECT_TRUE(door.RayCheck(above, end, nullptr, 0, nullptr));
  EXPECT_TRUE(m_pMan->RayCheck(above, managersEnd, nullptr, 0, nullptr));
  EXPECT_EQ(end.y, managersEnd.y);
  EXPECT_GT(end.y, 0.0f);

  // The owner is read before the swap, since afterwards index 0 holds the other body's record.
  const int32_t ownerA = door.GetCollisionVolume(0)->m_iOwner;
  door.SwapCollisionVolumes(0, 1);
  EXPECT_EQ(door.GetCollisionVolume(1)->m_iOwner, ownerA);
  door.IgnoreEntity(pB);
  // The manager keeps the ignored body as an owner index, so it is turned back into a body to
  // compare. With nobody ignored the index is -1.
  EXPECT_EQ(m_pMan->GetOwner(m_pMan->GetIgnoredOwner()), pB);
  door.IgnoreEntity(nullptr);
  EXPECT_EQ(m_pMan->GetIgnoredOwner(), -1);

  EXPECT_FALSE(door.IsLowGravity());
  // No separate switch is set for low gravity: the default multiplied by the low factor is enough
  // for IsLowGravity to become true.
  door.SetGravity(XVector3{0.0f, CollisionMan::kDefaultGravity * CollisionMan::kLowGravityFactor, 0.0f});
  EXPECT_EQ(m_pMan->GetGravity().y, CollisionMan::kDefaultGravity * CollisionMan::kLowGravityFactor);
  EXPECT_EQ(door.GetGravity().y, m_pMan->GetGravity().y);
  EXPECT_TRUE(door.IsLowGravity());
  // The course is destroyed when this test body ends, but the manager lives until TearDown, so its
  // pointer to the course is taken away first.
  m_pMan->SetCourseInfo(nullptr);
}

}  // namespace
