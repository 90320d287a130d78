/*
 * Passes the registration class of each golf entity type, from the rounds and weapons to the
 * checkpoints and the flag, to the class manager in one call.
 */
#include "golf/GolfClasses.h"

#include "XBase/ZymClassManager.h"
#include "golf/CheckpointMan.h"
#include "golf/ProjectileRound.h"
#include "golf/Round.h"
#include "golf/RuvaBallRound.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/RuvaMineRound.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"

void RegisterGolfClasses() {
  ZymClassManager::RegisterClass(Round_GetRegistrationClass());
  // ProjectileRound names Round as its base class in its class definition, and Round is registered
  // just before it.
  ZymClassManager::RegisterClass(ProjectileRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaBallRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaMineRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(WeaponMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(Weapon_GetRegistrationClass());
  ZymClassManager::RegisterClass(CheckpointMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaFlag_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaFlagMan_GetRegistrationClass());
}
