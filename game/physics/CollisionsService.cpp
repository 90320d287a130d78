#include "physics/CollisionsService.h"

#include "landscape/BaseLandscape.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"

CollisionsService& CollisionsService::Instance() {
  static CollisionsService s_instance;
  return s_instance;
}

uint32_t CollisionsService::FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass,
                                       uint32_t max) {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  if (!pMan) return 0;
  uint32_t count = 0;
  CollidableEntity** ppFound = pMan->SphereCheck(centre, radius, nullptr, count, 0);
  if (!ppFound) return 0;
  if (count > max) count = max;
  for (uint32_t i = 0; i < count; ++i) {
    if (pX) pX[i] = ppFound[i]->GetPosition().x;
    if (pClass) pClass[i] = ppFound[i]->GetCollisionClass();
  }
  return count;
}

void CollisionsService::SetUpCollisionAreas() {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance) pMan->SetUpCollisionAreas();
}

bool CollisionsService::GetSurfaceKindAt(const XVector3& point, uint32_t& kind) {
  if (!CollisionMan::c_pTheInstance) return false;
  const CollisionMan::CollisionTypes* pType = CollisionMan::c_pTheInstance->GetCollisionType(point, 0.0f);
  if (!pType) return false;
  kind = pType->m_LandscapeType;
  return true;
}

float CollisionsService::GetLandscapePixelScaleX() {
  const BaseLandscape* pLand = CollisionMan::GetLand();
  return pLand ? pLand->GetPixelsPerWorldUnitAcross() : 1.0f;
}
