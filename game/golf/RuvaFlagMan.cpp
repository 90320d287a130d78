/*
 * Owns the flag and puts it on the hole of the current course. Initialize creates the flag, starts
 * it, adds it as a child task and then places it; placing comes last because the flag's own start
 * parks it off the course. The position comes from the course catalogue in image pixels, is
 * dropped to the ground and converted to world units. The static getters let other code reach the
 * flag without holding the manager, and cope with either being absent.
 */
#include "golf/RuvaFlagMan.h"

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/RuvaCourseCatalogue.h"
#include "golf/RuvaFlag.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(RuvaFlagMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2B96E4D1,
                      0x60C3, 0x4A1F, 0xB872, 0x15E9D03C4A7F);
ZYM_INTERFACE_MAP(RuvaFlagMan, ZYM_INTERFACE(IXSerializable));

RuvaFlagMan* RuvaFlagMan::c_pTheInstance = nullptr;

RuvaFlagMan::RuvaFlagMan() { c_pTheInstance = this; }

RuvaFlagMan::~RuvaFlagMan() {
  m_pFlag = nullptr;
  // Cleared only by the instance it points to, so destroying an older manager does not unregister
  // a newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void RuvaFlagMan::Initialize() {
  BaseManager::Initialize();
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_RuvaFlag);
  m_pFlag = ZymPtr<RuvaFlag>(pObject ? ZymFromPrimaryInterface<RuvaFlag>(pObject.Get()) : nullptr);
  // Without a flag the manager still runs; placing does nothing and the getters report no flag.
  if (!m_pFlag) return;
  m_pFlag->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pFlag.Get());
  PlaceFlagOnLandscape();
}

int32_t RuvaFlagMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  return 16;
}

int32_t RuvaFlagMan::GraphicUpdate(uint32_t time) {
  TaskObject::GraphicUpdate(time);
  return 0;
}

// Can be called again after the hole changes. Each early return leaves the flag where it was.
void RuvaFlagMan::PlaceFlagOnLandscape() {
  LandscapeService* pLandMan = LandscapeService::Running();
  if (!m_pFlag || !pLandMan) return;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const uint32_t course = CommonGameData::GetCurrentCourse(), hole = CommonGameData::GetCurrentHole();
  if (!pData || course >= RuvaCourseCatalogue::kNumCourses || hole >= RuvaCourseCatalogue::kNumHoleSlots) {
    g_PlobsVAZ_LogContext.Warning().PrintF("RuvaFlagMan: no course %u hole %u; the flag is not placed\n",
                                           (unsigned)course, (unsigned)hole);
    return;
  }
  const RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course);
  const uint32_t x = pCourse->m_TargetX[hole], y = pCourse->m_TargetY[hole];
  const BaseLandscape& land = *pLandMan->GetLandscape();
  // A point beyond any landscape finds no ground.
  int64_t g = -1;
  // Checked before the casts, since a larger unsigned value would turn negative as an int32_t.
  if (x <= (uint32_t)INT32_MAX && y <= (uint32_t)INT32_MAX)
    g = land.GetGroundLevel((int32_t)x, (int32_t)y, kGroundSearchRange);
  // With no ground found, the catalogue's own row is used as the height.
  if (g == -1) g = y;
  // Image rows count downwards while world height counts upwards: in an image 600 high, ground at
  // row 450 lies 150 rows up. The sum is in 64 bits so that a huge row gives a negative height
  // instead of wrapping.
  const int64_t rows = (int64_t)land.GetImageHeight() - g;
  m_pFlag->SetPosition(
      XVector3{(float)x * land.GetWorldUnitsPerPixelAcross(), (float)rows * land.GetWorldUnitsPerPixelDown(), 0.0f},
      true);
  m_pFlag->SetAtRest(true);
}

bool RuvaFlagMan::IsBallInHole() const { return m_pFlag && m_pFlag->IsBallInHole(); }

RuvaFlag* RuvaFlagMan::GetRunningFlag() { return c_pTheInstance ? c_pTheInstance->GetFlag() : nullptr; }

// When there is no flag the caller's position is left untouched, so the result must be checked
// before using it.
bool RuvaFlagMan::GetRunningFlagPosition(XVector3& position) {
  const RuvaFlag* pFlag = GetRunningFlag();
  if (!pFlag) return false;
  position = pFlag->GetPosition();
  return true;
}
