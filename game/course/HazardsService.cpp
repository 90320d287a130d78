#include "course/HazardsService.h"

#include "course/CrateMan.h"
#include "course/Gravestone.h"
#include "course/HazardsMan.h"
#include "course/InteractiveObjMan.h"

HazardsService& HazardsService::Instance() {
  static HazardsService s_instance;
  return s_instance;
}

bool HazardsService::GetCurrentPickups(uint32_t& coins, uint32_t& gifts) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  if (!p) return false;
  p->GetCurrentPickups(coins, gifts);
  return true;
}

bool HazardsService::GetMagneticForce(const XVector3& point, XVector3& force) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  if (!p) return false;
  p->GetCombinedMagneticForceAtPoint(point, force);
  return true;
}

void HazardsService::ProdNearbyCrates(const XVector3& point, float radius) {
  if (CrateMan* p = CrateMan::c_pTheInstance) p->ProdNearbyCrates(point, radius);
}

void HazardsService::ProdNearbyGravestones(const XVector3& point, float radius) {
  Gravestone::ProdNearby(point, radius);
}

bool HazardsService::HasHazardMan() { return HazardsMan::c_pTheInstance != nullptr; }

void HazardsService::TriggerCivilianApplause() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TriggerCivilianApplause();
}

void HazardsService::TriggerCivilianDisappointment() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TriggerCivilianDisappointment();
}

bool HazardsService::IsSafeHere(const XVector3& point) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  return p ? p->IsSafeHere(point) : HazardsFallback::IsSafeHere(point);
}

void HazardsService::SimulateHazards(uint32_t time) {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->SimulateHazards(time);
}

void HazardsService::SimulateInteractiveObjects(uint32_t time) {
  if (InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance) p->SimulateObjects(time);
}
