/*
 * Reports the shot planner's and the lessons' state to the weapons, reading the planner's static
 * pointer directly so that a question does not create the planner.
 */
#include "ai/AIWeaponNeighboursService.h"

#include "ai/BaseTutorial.h"
#include "ai/ShotMan.h"

AIWeaponNeighboursService& AIWeaponNeighboursService::Instance() {
  static AIWeaponNeighboursService s_instance;
  return s_instance;
}

bool AIWeaponNeighboursService::IsShotPlannerSimulating() {
  return ShotMan::c_pTheInstance && ShotMan::c_pTheInstance->IsSimulating();
}

bool AIWeaponNeighboursService::IsLuckyShot() {
  return ShotMan::c_pTheInstance && ShotMan::c_pTheInstance->IsLuckyShot();
}

bool AIWeaponNeighboursService::IsTutorialRunning() { return BaseTutorial::GetInstance() != nullptr; }
