/*
 * Answers the landscape from the collision manager and the game camera, looking them up on each
 * call. FindBodies copies the result of a sphere query into the caller's arrays, while the other
 * two methods only trigger work and do nothing when their manager or camera is absent.
 */
#include "camera/LandscapeNeighboursService.h"

#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"

LandscapeNeighboursService& LandscapeNeighboursService::Instance() {
  static LandscapeNeighboursService s_instance;
  return s_instance;
}

uint32_t LandscapeNeighboursService::FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass,
                                                uint32_t max) {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  if (!pMan) return LandscapeNeighboursFallback::FindBodies(centre, radius, pX, pClass, max);
  uint32_t count = 0;
  CollidableEntity** ppFound = pMan->SphereCheck(centre, radius, nullptr, count, 0);
  if (!ppFound) return 0;
  // The caller's arrays hold max entries: with 12 bodies found and max 8, the first 8 are copied
  // and 8 is returned.
  if (count > max) count = max;
  for (uint32_t i = 0; i < count; ++i) {
    if (pX) pX[i] = ppFound[i]->GetPosition().x;
    if (pClass) pClass[i] = ppFound[i]->GetCollisionClass();
  }
  return count;
}

void LandscapeNeighboursService::SetUpCollisionAreas() {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance) pMan->SetUpCollisionAreas();
}

void LandscapeNeighboursService::FitCameraToLandscape() {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (!pCamera) return;
  pCamera->SetBoundsToLandscape();
  pCamera->SetZoomLevelIndex(2);
  pCamera->LogicUpdate(0);
}
