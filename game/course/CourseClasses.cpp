#include "course/CourseClasses.h"

#include "XBase/ZymClassManager.h"
#include "course/Barrel.h"
#include "course/CivilianPlob.h"
#include "course/Crate.h"
#include "course/CrateHealth.h"
#include "course/CrateMan.h"
#include "course/CrateUtility.h"
#include "course/CrateWeapon.h"
#include "course/DestructibleHazard.h"
#include "course/Gravestone.h"
#include "course/Hazard.h"
#include "course/HazardsMan.h"
#include "course/InteractiveObj.h"
#include "course/InteractiveObjCannon.h"
#include "course/InteractiveObjGeneral.h"
#include "course/InteractiveObjMan.h"
#include "course/InteractiveObjTeleport.h"
#include "course/InteractiveObjTransport.h"
#include "course/InteractiveObjWarp.h"
#include "course/LaserLightFantastic.h"
#include "course/MagnetHazard.h"
#include "course/MineHazard.h"
#include "course/MoleTransporterHazard.h"
#include "course/OldWomanHazard.h"
#include "course/PickupHazard.h"
#include "course/PowerSwitch.h"
#include "course/PowerSwitchMan.h"
#include "course/SentryGun.h"
#include "course/SheepHazard.h"
#include "course/TargetHazard.h"

void RegisterCourseClasses() {
  // The course: the hazard base and the hazards manager.
  ZymClassManager::RegisterClass(Hazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(HazardsMan_GetRegistrationClass());
  // The course kinds: the magnet, mine and pickup hazards, the power
  // switches and their manager.
  ZymClassManager::RegisterClass(MagnetHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(MineHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(PowerSwitch_GetRegistrationClass());
  ZymClassManager::RegisterClass(PowerSwitchMan_GetRegistrationClass());
  // The spectators, their gravestones and the sheep.
  ZymClassManager::RegisterClass(CivilianPlob_GetRegistrationClass());
  ZymClassManager::RegisterClass(Gravestone_GetRegistrationClass());
  ZymClassManager::RegisterClass(SheepHazard_GetRegistrationClass());
  // The course's targets, destructible blocks, old women and moles.
  ZymClassManager::RegisterClass(TargetHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(DestructibleHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(OldWomanHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(MoleTransporterHazard_GetRegistrationClass());
  // The interactive objects: their base, their manager and the general
  // object.
  ZymClassManager::RegisterClass(InteractiveObj_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjGeneral_GetRegistrationClass());
  // The battle's sentry guns and the laser light.
  ZymClassManager::RegisterClass(SentryGun_GetRegistrationClass());
  ZymClassManager::RegisterClass(LaserLightFantastic_GetRegistrationClass());
  // The crates and barrels with their manager.
  ZymClassManager::RegisterClass(Crate_GetRegistrationClass());
  ZymClassManager::RegisterClass(CrateWeapon_GetRegistrationClass());
  ZymClassManager::RegisterClass(CrateUtility_GetRegistrationClass());
  ZymClassManager::RegisterClass(CrateHealth_GetRegistrationClass());
  ZymClassManager::RegisterClass(Barrel_GetRegistrationClass());
  ZymClassManager::RegisterClass(CrateMan_GetRegistrationClass());
  // The interactive object kinds: cable car, teleport, warp and cannon.
  ZymClassManager::RegisterClass(InteractiveObjTransport_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjTeleport_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjWarp_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjCannon_GetRegistrationClass());
}
