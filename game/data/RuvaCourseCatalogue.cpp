/*
 * Builds, resets and reads the table of course records. Constructing the catalogue resets it, so
 * the records hold defined defaults and the indexes 1 to 4 before the loader runs. The loader
 * writes the same records, which the getters hand out as pointers into the table or as single
 * values.
 */
#include "data/RuvaCourseCatalogue.h"

#include <new>

#include "XBase/ZymBase.h"

RuvaCourseCatalogue::CourseInfo::CourseInfo() {
  for (uint32_t i = 0; i < kMaxCollisionTypes; ++i) m_CollisionTypes[i].m_nIndex = i;
  // A hole whose file gives no threshold keeps this one, where 0 would count as reached at once.
  for (uint32_t h = 0; h < kNumHoleSlots; ++h) m_ScoreThreshold[h] = kUnreachableScore;
}

void RuvaCourseCatalogue::CourseInfo::Reset(uint32_t courseIndex) {
  // The record is rebuilt where it lies: its strings are released and every
  // field takes its initial value, without a second record of this size
  // (120 KB) to copy from.
  this->~CourseInfo();
  ::new (this) CourseInfo();
  // Set after the rebuild, which would put it back to 0.
  m_CourseIndex = courseIndex;
}

uint32_t RuvaCourseCatalogue::CourseInfo::GetHazardCount(uint32_t hole) const {
  ZYM_ASSERT(hole < kNumHoleSlots);
  // A stored count of 50 gives 43, so a loop over the result stays inside the table.
  return m_NumHazards[hole] < kMaxHazards ? m_NumHazards[hole] : kMaxHazards;
}

RuvaCourseCatalogue::RuvaCourseCatalogue() { ResetCourseInfo(); }

void RuvaCourseCatalogue::ResetCourseInfo() {
  for (uint32_t c = 0; c < kNumCourses; ++c) m_CourseInfo[c].Reset(c + 1);
}

RuvaCourseCatalogue::CourseInfo* RuvaCourseCatalogue::GetCourseInfo(uint32_t course) {
  ZYM_ASSERT(course < kNumCourses);
  return &m_CourseInfo[course];
}

const RuvaCourseCatalogue::CourseInfo* RuvaCourseCatalogue::GetCourseInfo(uint32_t course) const {
  ZYM_ASSERT(course < kNumCourses);
  return &m_CourseInfo[course];
}

uint32_t RuvaCourseCatalogue::GetHolePar(uint32_t course, uint32_t hole) const {
  ZYM_ASSERT(course < kNumCourses && hole < kNumHoleSlots);
  return m_CourseInfo[course].m_Par[hole];
}

void RuvaCourseCatalogue::GetHoleWind(uint32_t course, uint32_t hole, uint32_t& strength, uint32_t& direction) const {
  strength = 0;
  direction = 0;
  ZYM_ASSERT(course < kNumCourses && hole < kNumHoleSlots);
  strength = m_CourseInfo[course].m_WindStrength[hole];
  direction = m_CourseInfo[course].m_WindDirection[hole];
}
