#include "course/CourseWeaponNeighboursService.h"

#include "course/HazardsMan.h"
#include "course/InteractiveObjMan.h"

CourseWeaponNeighboursService& CourseWeaponNeighboursService::Instance() {
  static CourseWeaponNeighboursService s_instance;
  return s_instance;
}

bool CourseWeaponNeighboursService::HasHazardMan() { return HazardsMan::c_pTheInstance != nullptr; }

void CourseWeaponNeighboursService::TriggerCivilianApplause() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TriggerCivilianApplause();
}

void CourseWeaponNeighboursService::TriggerCivilianDisappointment() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TriggerCivilianDisappointment();
}

bool CourseWeaponNeighboursService::IsSafeHere(const XVector3& point) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  return p ? p->IsSafeHere(point) : HudWeaponNeighboursService::IsSafeHere(point);
}

void CourseWeaponNeighboursService::SimulateHazards(uint32_t time) {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->SimulateHazards(time);
}

void CourseWeaponNeighboursService::SimulateInteractiveObjects(uint32_t time) {
  if (InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance) p->SimulateObjects(time);
}
