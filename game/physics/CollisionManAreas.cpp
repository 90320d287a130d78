// The collision manager's surface areas of the current hole: set-up in
// world units, lookups, and the sand areas that craters add.
#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "landscape/BaseLandscape.h"
#include "physics/CollisionMan.h"
#include "physics/PhysicsVector.h"
#include "turns/api/ITurns.h"

namespace {

// Truncation towards zero, saturated for values an int cannot hold.
int32_t TruncToInt(float v) {
  // The negated comparison is also true for a value that is not a number, which then gives 0.
  // Converting an out-of-range float to an integer is undefined in C++, so the limits are tested
  // before the cast.
  if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
  if (!(v < 2147483648.0f)) return INT32_MAX;
  return (int32_t)v;
}

uint32_t TruncToUint(float v) {
  // Negative values and values that are not a number both end as 0.
  if (!(v > 0.0f)) return 0;
  if (!(v < 4294967296.0f)) return UINT32_MAX;
  return (uint32_t)v;
}

}  // namespace

void CollisionMan::SetUpCollisionAreas() {
  // The pointer is fetched once and then kept, so later calls for other holes use the same course
  // until SetCourseInfo changes it.
  if (!m_pCourseInfo) {
    const uint32_t course = CommonGameData::GetCurrentCourse();
    if (!CommonGameData::c_pTheInstance || course >= RuvaCourseCatalogue::kNumCourses) {
      g_PlobsVAZ_LogContext.Warning().PrintF("CollisionMan: no course %u for the collision areas\n", (unsigned)course);
      return;
    }
    m_pCourseInfo = CommonGameData::c_pTheInstance->GetCourseInfo(course);
  }
  const uint32_t hole = CommonGameData::GetCurrentHole();
  BaseLandscape* pLand = GetLand();
  if (hole >= RuvaCourseCatalogue::kNumHoleSlots || !pLand) return;
  const uint32_t n = m_pCourseInfo->m_NumCollisionAreas[hole];
  if (n == 0 || n > kMaxAreas) return;
  const float ux = pLand->GetWorldUnitsPerPixelAcross(), uy = pLand->GetWorldUnitsPerPixelDown();
  // A hole's areas fill the end of its array: 3 areas occupy slots kMaxAreas - 3 to kMaxAreas - 1.
  // The free slots in front are where AddNewBunkerCollisionArea puts new ones.
  for (uint32_t i = kMaxAreas - n; i < kMaxAreas; ++i) {
    CollisionArea& a = m_pCourseInfo->m_CollisionAreas[hole][i];
    a.m_fWorldX = (float)TruncToInt(a.m_fLevelX) * ux;
    // Level rows count down from the top while world y grows upwards, hence the subtraction:
    // bottom row 600, level y 450 and 2 units per pixel give 300. The 64-bit difference cannot
    // overflow even for a saturated level y.
    a.m_fWorldY = (float)((int64_t)pLand->GetBottomRow() - TruncToInt(a.m_fLevelY)) * uy;
    a.m_nWorldDiameter = TruncToUint((float)a.m_nDiameter * ux);
  }
}

bool CollisionMan::GetAreaScan(uint32_t& first, uint32_t& hole) {
  uint32_t live;
  // The count comes from g_Turns and not from the course, because areas added at run time raise it
  // there. The outputs are meant for use only after true.
  if (!m_pCourseInfo || !g_Turns->GetLiveCollisionAreaCount(live)) return false;
  hole = CommonGameData::GetCurrentHole();
  if (live == 0 || live > kMaxAreas || hole >= RuvaCourseCatalogue::kNumHoleSlots) return false;
  first = kMaxAreas - live;
  return true;
}

CollisionMan::CollisionArea* CollisionMan::GetCollisionArea(const XVector3& point, float margin) {
  uint32_t first, hole;
  if (!GetAreaScan(first, hole)) return nullptr;
  for (uint32_t i = first; i < kMaxAreas; ++i) {
    CollisionArea& a = m_pCourseInfo->m_CollisionAreas[hole][i];
    if (!a.m_bActive) continue;
    const XVector3 d = {point.x - a.m_fWorldX, point.y - a.m_fWorldY, point.z - a.m_fWorldZ};
    // m_nWorldDiameter is compared with the distance from the centre, so it acts as a radius here:
    // with 40 and a margin of 5, a point 34 away is inside and one 35 away is not.
    if ((float)a.m_nWorldDiameter - margin > std::sqrt(PhysicsVector::LengthSquared(d))) return &a;
  }
  return nullptr;
}

const CollisionMan::CollisionTypes* CollisionMan::GetCollisionType(const XVector3& point, float margin) {
  if (!m_pCourseInfo) return nullptr;
  const CollisionArea* pArea = GetCollisionArea(point, margin);
  // A type index beyond the course's records reads as the default type.
  const uint32_t type = pArea && pArea->m_nType < RuvaCourseCatalogue::kMaxCollisionTypes ? pArea->m_nType : 0;
  return &m_pCourseInfo->m_CollisionTypes[type];
}

void CollisionMan::AddNewBunkerCollisionArea(XVector3 centre, float radius, eLandscapeType type) {
  uint32_t live;
  if (!g_Turns->GetLiveCollisionAreaCount(live)) return;
  const uint32_t n = live + 1;
  const uint32_t hole = CommonGameData::GetCurrentHole();
  if (n > kMaxAreas || !m_pCourseInfo || hole >= RuvaCourseCatalogue::kNumHoleSlots) return;
  const uint32_t types = m_pCourseInfo->m_NumCollisionTypes < RuvaCourseCatalogue::kMaxCollisionTypes
                             ? m_pCourseInfo->m_NumCollisionTypes
                             : RuvaCourseCatalogue::kMaxCollisionTypes;
  uint32_t k = 0;
  while (k < types && m_pCourseInfo->m_CollisionTypes[k].m_LandscapeType != (uint32_t)type) ++k;
  if (k == types) return;
  // The count rises only after all the checks have passed. Raised without filling the slot, it
  // would make GetCollisionArea start at stale data.
  g_Turns->SetLiveCollisionAreaCount(n);
  CollisionArea& a = m_pCourseInfo->m_CollisionAreas[hole][kMaxAreas - n];
  a.m_nType = k;
  // The centre is taken as world units and goes unconverted into the level fields too. The radius
  // below loses its fraction, so 12.7 is stored as 12.
  a.m_fWorldX = a.m_fLevelX = centre.x;
  a.m_fWorldY = a.m_fLevelY = centre.y;
  a.m_fWorldZ = centre.z;
  a.m_nWorldDiameter = a.m_nDiameter = TruncToUint(radius);
  a.m_CollisionAreaValue = 0;
  a.m_bActive = 1;
}
