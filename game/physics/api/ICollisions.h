// ICollisions: the collision manager's door. The areas below the physics
// (the landscape, golf scoring, the shot events) ask it through
// g_Collisions for the bodies around a point that random placements keep
// clear of, the course's collision areas once a hole's landscape is set up,
// the surface kind under a point and the landscape's pixel scale. The areas
// above it call its service (CollisionsService) directly for the rest:
// whether collisions run, the sphere, height and ray checks, the table of
// volumes and their owners, the body a step ignores, gravity, the course
// surface and area under a point and the bunkers blasts leave.
//
// Each method says what a caller gets while nothing is registered (or, from
// the service, while no collision manager runs).
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;
struct CollisionVolume;
class XString;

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

  // What the course says of the ground at a point: its surface kind (as
  // GetSurfaceKindAt), the surface type's value and the club in hand when a
  // turn starts there.
  struct Surface {
    uint32_t kind = 0;
    uint32_t typeValue = 0;
    uint32_t defaultClub = 0;
  };
  // The surface of the collision type found at the point; false without a
  // collision manager or a course. Unregistered: false.
  virtual bool GetSurfaceAt(const XVector3& point, Surface& surface) = 0;
  // The value of the first collision area holding the point (0 for an area
  // without one); false when no area holds it or without a collision
  // manager. Unregistered: false.
  virtual bool GetAreaValueAt(const XVector3& point, uint32_t& value) = 0;
  // The particle effect the surface type at the point names (empty for
  // none); false without a collision manager or a course. Unregistered:
  // false, the name as given.
  virtual bool GetSurfaceParticleAt(const XVector3& point, XString& particle) = 0;
  // Adds a run-time area of the first course type of the surface kind
  // around the centre (a blast's bunker). Unregistered: nothing.
  virtual void AddBunkerArea(const XVector3& centre, float radius, uint32_t kind) = 0;

  // Whether a collision manager runs. Unregistered: false.
  virtual bool IsRunning() = 0;
  // CollisionMan::SphereCheck: the bodies whose circles touch the sphere,
  // the classes excluded and the body skipped left out; null (count 0) when
  // none. The list holds until the next check. Unregistered: null, count 0.
  virtual CollidableEntity** SphereCheck(const XVector3& centre, float radius, CollidableEntity* pSkip, uint32_t& count,
                                         uint32_t excludedClasses) = 0;
  // CollisionMan::HeightCheck: the height of the highest surface below the
  // point within the range, -1 when none. Unregistered: -1, nothing found.
  virtual float HeightCheck(const XVector3& point, float range, CollidableEntity* pSkip, uint32_t excludedClasses,
                            bool bRoundCreatures, CollidableEntity** ppFound) = 0;
  // CollisionMan::RayCheck: whether land or a body lies on the segment, the
  // end moved to the nearest hit. Unregistered: false, the end as given.
  virtual bool RayCheck(const XVector3& start, XVector3& end, CollidableEntity* pSkip, uint32_t excludedClasses,
                        CollidableEntity** ppFound) = 0;
  // CollisionMan::CheckForLandscapeCollision: whether the volume meets land
  // along the move; the land point found and the contact centre.
  // Unregistered: false, the points as given.
  virtual bool CheckForLandscapeCollision(const CollisionVolume& volume, const XVector3& move, XVector3& landPoint,
                                          XVector3& contact) = 0;
  // Wakes the bodies of the classes near the point. Unregistered: nothing.
  virtual void ProdNearbyObjects(uint32_t classes, const XVector3& point, float radius, CollidableEntity* pPlob,
                                 bool bFlag) = 0;
  // The body whose volume the sweeps skip until the end of its step; null
  // clears it. Unregistered: nothing.
  virtual void IgnoreEntity(CollidableEntity* pBody) = 0;

  // The table of volumes: its length, a record (the index below the
  // length), the body of an owner index (null for one never handed out);
  // two records swapped in place. Unregistered: 0, null, null, nothing.
  virtual uint32_t GetNumVolumes() = 0;
  virtual CollisionVolume* GetCollisionVolume(uint32_t index) = 0;
  virtual CollidableEntity* GetOwner(int32_t owner) = 0;
  virtual void SwapCollisionVolumes(uint32_t a, uint32_t b) = 0;

  // The gravity bodies fall with, whether it is weaker than the default,
  // and setting it. Unregistered: the default (0, -200, 0), false, nothing.
  virtual XVector3 GetGravity() = 0;
  virtual bool IsLowGravity() = 0;
  virtual void SetGravity(const XVector3& gravity) = 0;

 protected:
  ~ICollisions() = default;
};

extern GameInterfaceSlot<ICollisions> g_Collisions;
