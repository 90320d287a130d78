// What callers of ICollisions get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "physics/api/ICollisions.h"

// Gives every method of ICollisions an answer that fits a world with no collision manager, so the
// class can be instantiated as the default behind g_Collisions. A derived class overrides single
// methods and inherits the rest. A pure method added to ICollisions needs a default here too, or
// the default object no longer compiles.
class CollisionsFallback : public ICollisions {
 public:
  uint32_t FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass, uint32_t max) override;
  void SetUpCollisionAreas() override;
  bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) override;
  float GetLandscapePixelScaleX() override;
  bool GetSurfaceAt(const XVector3& point, Surface& surface) override;
  bool GetAreaValueAt(const XVector3& point, uint32_t& value) override;
  bool GetSurfaceParticleAt(const XVector3& point, XString& particle) override;
  void AddBunkerArea(const XVector3& centre, float radius, uint32_t kind) override;
  bool IsRunning() override;
  CollidableEntity** SphereCheck(const XVector3& centre, float radius, CollidableEntity* pSkip, uint32_t& count,
                                 uint32_t excludedClasses) override;
  float HeightCheck(const XVector3& point, float range, CollidableEntity* pSkip, uint32_t excludedClasses,
                    bool bRoundCreatures, CollidableEntity** ppFound) override;
  bool RayCheck(const XVector3& start, XVector3& end, CollidableEntity* pSkip, uint32_t excludedClasses,
                CollidableEntity** ppFound) override;
  bool CheckForLandscapeCollision(const CollisionVolume& volume, const XVector3& move, XVector3& landPoint,
                                  XVector3& contact) override;
  void ProdNearbyObjects(uint32_t classes, const XVector3& point, float radius, CollidableEntity* pPlob,
                         bool bFlag) override;
  void IgnoreEntity(CollidableEntity* pBody) override;
  uint32_t GetNumVolumes() override;
  CollisionVolume* GetCollisionVolume(uint32_t index) override;
  CollidableEntity* GetOwner(int32_t owner) override;
  void SwapCollisionVolumes(uint32_t a, uint32_t b) override;
  XVector3 GetGravity() override;
  bool IsLowGravity() override;
  void SetGravity(const XVector3& gravity) override;

  // Public and virtual, unlike the protected one of ICollisions, so a derived object can be
  // deleted through a CollisionsFallback pointer; deleting through an ICollisions pointer does not
  // compile outside the class family.
  virtual ~CollisionsFallback() = default;
};
