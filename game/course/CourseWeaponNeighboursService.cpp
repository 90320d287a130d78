/*
 * Links the weapons to the hazards, spectators, interactive objects and sentry guns. Real shots
 * and simulated flights reach the running managers through it, and a missing manager turns a step
 * or reaction into nothing. Sentry guns need no manager, since the gun passed in is set up
 * directly.
 */
#include "course/CourseWeaponNeighboursService.h"

#include "course/HazardsMan.h"
#include "course/InteractiveObjMan.h"
#include "course/SentryGun.h"
#include "tasks/TaskMan.h"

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
  // Without hazards the HUD service decides whether the point is safe.
  return p ? p->IsSafeHere(point) : HudWeaponNeighboursService::IsSafeHere(point);
}

void CourseWeaponNeighboursService::SimulateHazards(uint32_t time) {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->SimulateHazards(time);
}

void CourseWeaponNeighboursService::SimulateInteractiveObjects(uint32_t time) {
  if (InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance) p->SimulateObjects(time);
}

void CourseWeaponNeighboursService::ResetSentryGun(TaskObject* pGun, const XVector3& point, uint32_t facing,
                                                   uint32_t alliance) {
  // The class test must come before the cast, as the caller hands over a plain task object.
  if (!pGun || !pGun->GetClass()->IsA(&SentryGun::c_class)) return;
  SentryGun* p = static_cast<SentryGun*>(pGun);
  // A suspended gun is activated before it is reset and given its side.
  if (p->IsSuspended()) p->Activate();
  // The game clock stamps the reset; without a task manager the time is 0.
  p->Reset(TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0, point, facing);
  p->SetAlliedGroupIndex((int32_t)alliance, false);
}
