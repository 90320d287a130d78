/*
 * Reads the common game data on demand behind a null test, so callers may ask before it exists.
 * The 0 given then is also a real value, such as kLogicDefault or kCampaign, so it does not prove
 * that data is present.
 */
#include "turns/GameKind.h"

#include "data/CommonGameData.h"
#include "data/SchemeData.h"

uint32_t GameKind::LogicType() { return CommonGameData::c_pTheInstance ? CommonGameData::GetLogicType() : 0; }

uint32_t GameKind::RuvaGameType() { return CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0; }

uint32_t GameKind::SinglePlayerMode() {
  return CommonGameData::c_pTheInstance ? CommonGameData::c_pTheInstance->GetSinglePlayerMode() : 0;
}

const SchemeData* GameKind::Scheme() { return CommonGameData::c_pTheInstance ? CommonGameData::GetScheme() : nullptr; }

uint32_t GameKind::SchemeGameType() {
  const SchemeData* pScheme = Scheme();
  return pScheme ? pScheme->GetGameType() : 0;
}

uint32_t GameKind::SchemeTurnTime() {
  const SchemeData* pScheme = Scheme();
  return pScheme ? pScheme->GetTurnTime() : 0;
}

// Relies on the challenge types staying contiguous in the enum.
bool GameKind::IsChallenge() {
  const uint32_t t = RuvaGameType();
  return t >= kSkillShot && t <= kKeepieUppies;
}

const RuvaCourseCatalogue::CourseInfo* GameKind::HoleCourse(uint32_t& hole) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // The hole is set on every path: 0 without data, and the out-of-range index itself when the slot
  // test below fails.
  hole = 0;
  if (!pData) return nullptr;
  hole = CommonGameData::GetCurrentHole();
  if (hole >= RuvaCourseCatalogue::kNumHoleSlots) return nullptr;
  return pData->GetCourseInfo(CommonGameData::GetCurrentCourse());
}
