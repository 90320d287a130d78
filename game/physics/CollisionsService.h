// CollisionsService: the collision manager's answers to the areas below the
// physics (ICollisions): the bodies around a point that random placements
// keep clear of, the course's collision areas once a hole's landscape is set
// up, the surface kind under a point and the landscape's pixel scale. Each
// goes to the running manager (CollisionMan) and, without one, answers as an
// unregistered interface does. The program's composition
// registers Instance() in g_Collisions.
#pragma once

#include "physics/api/ICollisions.h"

class CollisionsService final : public ICollisions {
 public:
  // The program's one service.
  static CollisionsService& Instance();

  // CollisionMan::SphereCheck with nothing skipped and no class excluded;
  // the first `max` bodies found go into the arrays (either may be null).
  uint32_t FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass, uint32_t max) override;
  void SetUpCollisionAreas() override;
  bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) override;
  float GetLandscapePixelScaleX() override;
};
