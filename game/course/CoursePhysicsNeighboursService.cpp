#include "course/CoursePhysicsNeighboursService.h"

#include "course/CrateMan.h"
#include "course/HazardsMan.h"

CoursePhysicsNeighboursService& CoursePhysicsNeighboursService::Instance() {
  static CoursePhysicsNeighboursService s_instance;
  return s_instance;
}

bool CoursePhysicsNeighboursService::GetHazardMagneticForce(const XVector3& point, XVector3& force) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  if (!p) return false;
  p->GetCombinedMagneticForceAtPoint(point, force);
  return true;
}

void CoursePhysicsNeighboursService::ProdNearbyCrates(const XVector3& point, float radius) {
  if (CrateMan* p = CrateMan::c_pTheInstance) p->ProdNearbyCrates(point, radius);
}
