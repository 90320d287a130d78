// ICollisions: what the areas below the physics ask of the collision
// manager: the bodies around a point that random placements keep clear of,
// the course's collision areas once a hole's landscape is set up, the
// surface kind under a point and the landscape's pixel scale. The
// landscape, golf scoring and the shot events ask it.
//
// Reached through g_Collisions; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class ICollisions {
 public:
  // CollisionMan::SphereCheck around the point with the radius, ignoring
  // nothing and masking no class: the bodies found, in the collision
  // manager's order, their x positions and collision classes into the
  // arrays (at most `max`, either may be null); their count. Unregistered:
  // 0, no bodies.
  virtual uint32_t FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass, uint32_t max) = 0;
  // CollisionMan::SetUpCollisionAreas when a collision manager exists.
  // Unregistered: nothing.
  virtual void SetUpCollisionAreas() = 0;
  // The surface kind (0 fairway to 5 water or out of play) of the
  // collision type found at the point; false without a collision manager
  // or when none is found. Unregistered: false.
  virtual bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) = 0;
  // The collision manager's landscape's horizontal world-to-pixel scale;
  // 1 without a landscape. Unregistered: 1.
  virtual float GetLandscapePixelScaleX() = 0;

 protected:
  ~ICollisions() = default;
};

extern GameInterfaceSlot<ICollisions> g_Collisions;
