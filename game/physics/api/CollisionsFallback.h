// What callers of ICollisions get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "physics/api/ICollisions.h"

class CollisionsFallback : public ICollisions {
 public:
  uint32_t FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass, uint32_t max) override;
  void SetUpCollisionAreas() override;
  bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) override;
  float GetLandscapePixelScaleX() override;

  virtual ~CollisionsFallback() = default;
};
