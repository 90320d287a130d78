/*
 * Forwards golf play's two questions to ShotMan, looked up afresh on each call; without one, both
 * answers are false.
 */
#include "ai/ShotPlannerService.h"

#include "ai/ShotMan.h"

ShotPlannerService& ShotPlannerService::Instance() {
  static ShotPlannerService s_instance;
  return s_instance;
}

bool ShotPlannerService::IsShotPlannerSimulating() {
  return ShotMan::c_pTheInstance && ShotMan::c_pTheInstance->IsSimulating();
}

bool ShotPlannerService::IsLuckyShot() { return ShotMan::c_pTheInstance && ShotMan::c_pTheInstance->IsLuckyShot(); }
