/*
 * Checks the in-memory records of the golf courses: the values they hold before anything is
 * loaded, the bounds checks of the accessors, and the way records copy. Each test builds its own
 * catalogue, takes a record pointer from GetCourseInfo and goes through it to read or write
 * fields. The pointer refers to the catalogue's own storage, so such writes are what GetHolePar
 * and GetHoleWind return, and what ResetCourseInfo later clears.
 */
#include <memory>

#include "RuvaCatalogueTestSupport.h"
#include "data/RuvaCourseCatalogue.h"

namespace {

using ruvatest::Str;
using Catalogue = RuvaCourseCatalogue;

TEST(RuvaCourseCatalogueTest, EveryHoleStartsAtTheLoaderDefaults) {
  auto pCatalogue = std::make_unique<Catalogue>();
  for (uint32_t c = 0; c < Catalogue::kNumCourses; ++c) {
    const Catalogue::CourseInfo* p = pCatalogue->GetCourseInfo(c);
    // The index stored in a record counts from 1 while the accessors count from 0, so slot 0 holds
    // index 1.
    EXPECT_EQ(p->m_CourseIndex, c + 1);
    EXPECT_EQ(p->m_NumCollisionTypes, 0u);
    for (uint32_t t = 0; t < Catalogue::kMaxCollisionTypes; ++t) {
      const Catalogue::CollisionTypes& type = p->m_CollisionTypes[t];
      EXPECT_EQ(type.m_nIndex, t);
      EXPECT_FLOAT_EQ(type.m_CollisionFriction, 1.0f);
      EXPECT_FLOAT_EQ(type.m_CollisionRestitution, 1.0f);
      EXPECT_FLOAT_EQ(type.m_ShotPowerAdjustment, 1.0f);
      EXPECT_EQ(type.m_CollisionDefaultClub, 1u);
      EXPECT_EQ(type.m_LandscapeType, 5u);
      EXPECT_EQ(type.m_CollisionTypeValue, 5u);
    }
    EXPECT_EQ(p->m_ObjectTypes[15].m_ObjEjectType, 1u);
    EXPECT_EQ(p->m_ObjectTypes[15].m_bOnGround, 1);
    for (uint32_t h = 0; h < Catalogue::kNumHoleSlots; ++h) {
      EXPECT_EQ(pCatalogue->GetHolePar(c, h), 0u);
      EXPECT_EQ(p->m_ScoreThreshold[h], 0xFFFFFFFFu);
      EXPECT_EQ(p->m_NumHazards[h], 0u);
      EXPECT_TRUE(p->m_Level[h].IsEmpty());
      EXPECT_EQ(p->m_Hazards[h][42].m_HazardType, Catalogue::kHazardUnused);
      EXPECT_EQ(p->m_Hazards[h][0].m_HazardSubType, 0u);
      EXPECT_EQ(p->m_Objects[h][9].m_ObjectStartWaypoint, -1);
      EXPECT_EQ(p->m_Objects[h][9].m_ObjectInitialWaypoint, -1);
      EXPECT_EQ(p->m_CollisionAreas[h][41].m_nType, 0u);
      EXPECT_EQ(p->m_CollisionAreas[h][41].m_bActive, 0);
      EXPECT_EQ(p->m_IntroCam[h].m_nNumInfoText, 0u);
      // Both start at 9 so that a getter which leaves an argument unwritten fails the zero checks.
      uint32_t strength = 9, direction = 9;
      pCatalogue->GetHoleWind(c, h, strength, direction);
      EXPECT_EQ(strength, 0u);
      EXPECT_EQ(direction, 0u);
    }
  }
}

TEST(RuvaCourseCatalogueTest, AccessorsReadTheHoleAndCheckIndexes) {
  auto pCatalogue = std::make_unique<Catalogue>();
  Catalogue::CourseInfo* p = pCatalogue->GetCourseInfo(3);
  // Slot 22 is the last valid hole; index 23 ends the process further down.
  p->m_Par[22] = 5;
  p->m_WindStrength[22] = 12;
  p->m_WindDirection[22] = 270;
  p->m_NumHazards[4] = 200;
  EXPECT_EQ(pCatalogue->GetHolePar(3, 22), 5u);
  uint32_t strength = 0, direction = 0;
  pCatalogue->GetHoleWind(3, 22, strength, direction);
  EXPECT_EQ(strength, 12u);
  EXPECT_EQ(direction, 270u);
  // A count beyond the array never walks past it.
  EXPECT_EQ(p->GetHazardCount(4), Catalogue::kMaxHazards);
  // Index 4 is the first beyond the four courses. EXPECT_DEATH runs the call in a child process,
  // so this one carries on with its catalogue intact.
  EXPECT_DEATH(pCatalogue->GetCourseInfo(4), "");
  EXPECT_DEATH(pCatalogue->GetHolePar(0, 23), "");
  EXPECT_DEATH(pCatalogue->GetHoleWind(4, 0, strength, direction), "");
}

TEST(RuvaCourseCatalogueTest, RecordsAreValuesAndResetReleasesThem) {
  auto pCatalogue = std::make_unique<Catalogue>();
  Catalogue::CourseInfo* p = pCatalogue->GetCourseInfo(1);
  p->m_CourseName = "Course.Name";
  p->m_Level[7] = "hole8.lev";
  p->m_Par[7] = 4;
  auto pCopy = std::make_unique<Catalogue::CourseInfo>(*p);
  EXPECT_EQ(Str(pCopy->m_Level[7]), "hole8.lev");
  EXPECT_EQ(pCopy->m_Par[7], 4u);
  // Swapping two records as the loader orders them.
  auto pTemp = std::make_unique<Catalogue::CourseInfo>(*pCatalogue->GetCourseInfo(0));
  *pCatalogue->GetCourseInfo(0) = *p;
  *p = *pTemp;
  EXPECT_EQ(Str(pCatalogue->GetCourseInfo(0)->m_CourseName), "Course.Name");
  // The stored index moves with the record: slot 0 now holds 2, the value slot 1 began with.
  // ResetCourseInfo numbers the slots by position again.
  EXPECT_EQ(pCatalogue->GetCourseInfo(0)->m_CourseIndex, 2u);
  EXPECT_TRUE(p->m_CourseName.IsEmpty());
  EXPECT_EQ(p->m_CourseIndex, 1u);
  pCatalogue->ResetCourseInfo();
  EXPECT_TRUE(pCatalogue->GetCourseInfo(0)->m_CourseName.IsEmpty());
  EXPECT_EQ(pCatalogue->GetCourseInfo(0)->m_CourseIndex, 1u);
  EXPECT_EQ(pCatalogue->GetCourseInfo(0)->m_Par[7], 0u);
  // The copy keeps its own strings.
  EXPECT_EQ(Str(pCopy->m_CourseName), "Course.Name");
}

}  // namespace
