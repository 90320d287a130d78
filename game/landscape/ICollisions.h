// ICollisions: what the landscape asks of the collision manager: the bodies
// around a point that random placements keep clear of, and the course's
// collision areas once a hole's landscape is set up.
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

 protected:
  ~ICollisions() = default;
};

extern GameInterfaceSlot<ICollisions> g_Collisions;
