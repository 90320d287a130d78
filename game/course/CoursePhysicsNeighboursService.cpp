/*
 * Answers the physics bodies' questions about magnetic hazards and wakes resting objects near a
 * point. Each call looks up the running manager afresh, so the service holds no state of its own
 * and does nothing when that manager is absent. Crates are left to their manager, while
 * gravestones are found here by walking the creatures.
 */
#include "course/CoursePhysicsNeighboursService.h"

#include "course/CrateMan.h"
#include "course/Gravestone.h"
#include "course/HazardsMan.h"
#include "creatures/PlobMan.h"
#include "physics/CollisionMan.h"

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

void CoursePhysicsNeighboursService::ProdNearbyGravestones(const XVector3& point, float radius) {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  const CollisionMan* pCollisions = CollisionMan::c_pTheInstance;
  if (!pPlobs || !pCollisions) return;
  for (uint32_t i = 0; i < pPlobs->GetNumPlobs(); ++i) {
    Gravestone* pGrave = Gravestone::FindChildOf(pPlobs->GetPlob(i));
    if (!pGrave || !pGrave->IsCreated() || !pGrave->IsAtRest()) continue;
    const int32_t id = pGrave->GetCollisionVolumeId();
    // The id must name an existing volume before the volume pointer is read below.
    if (id < 0 || (uint32_t)id >= pCollisions->GetNumVolumes()) continue;
    const CollisionVolume* pVolume = pGrave->GetCollisionVolume();
    const float dx = pVolume->m_vCentre.x - point.x;
    const float dy = pVolume->m_vCentre.y - point.y;
    const float dz = pVolume->m_vCentre.z - point.z;
    const float reach = radius + pVolume->m_fRadius;
    // Squared distances avoid a root; with radius 10 and a volume radius of 5, a centre exactly 15
    // away still wakes.
    if (dx * dx + dy * dy + dz * dz <= reach * reach) pGrave->SetAtRest(false);
  }
}
