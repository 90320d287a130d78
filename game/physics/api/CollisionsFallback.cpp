/*
 * Supplies the g_Collisions slot and the object that answers through it while no service is
 * registered. Its results match those CollisionsService gives without a running manager, so
 * callers need handle only one set of empty answers.
 */
#include "physics/api/CollisionsFallback.h"

namespace {
// Must stay above g_Collisions, which receives it during initialisation; within one source file
// that follows the order of definition.
CollisionsFallback l_theCollisionsFallback;
}  // namespace

GameInterfaceSlot<ICollisions> g_Collisions("ICollisions", l_theCollisionsFallback);

uint32_t CollisionsFallback::FindBodies(const XVector3&, float, float*, uint32_t*, uint32_t) { return 0; }
void CollisionsFallback::SetUpCollisionAreas() {}
bool CollisionsFallback::GetSurfaceKindAt(const XVector3&, uint32_t&) { return false; }
float CollisionsFallback::GetLandscapePixelScaleX() { return 1.0f; }
bool CollisionsFallback::GetSurfaceAt(const XVector3&, Surface&) { return false; }
bool CollisionsFallback::GetAreaValueAt(const XVector3&, uint32_t&) { return false; }
void CollisionsFallback::AddBunkerArea(const XVector3&, float, uint32_t) {}
bool CollisionsFallback::IsRunning() { return false; }
CollidableEntity** CollisionsFallback::SphereCheck(const XVector3&, float, CollidableEntity*, uint32_t& count,
                                                   uint32_t) {
  // Set even though nothing is searched, since callers may read the count without testing the
  // list.
  count = 0;
  return nullptr;
}
float CollisionsFallback::HeightCheck(const XVector3&, float, CollidableEntity*, uint32_t, bool,
                                      CollidableEntity** ppFound) {
  if (ppFound) *ppFound = nullptr;
  // -1 means no surface was found and is not a height to place a body at.
  return -1.0f;
}
bool CollisionsFallback::RayCheck(const XVector3&, XVector3&, CollidableEntity*, uint32_t, CollidableEntity**) {
  return false;
}
void CollisionsFallback::ProdNearbyObjects(uint32_t, const XVector3&, float, CollidableEntity*, bool) {}
void CollisionsFallback::IgnoreEntity(CollidableEntity*) {}
uint32_t CollisionsFallback::GetNumVolumes() { return 0; }
CollisionVolume* CollisionsFallback::GetCollisionVolume(uint32_t) { return nullptr; }
CollidableEntity* CollisionsFallback::GetOwner(int32_t) { return nullptr; }
void CollisionsFallback::SwapCollisionVolumes(uint32_t, uint32_t) {}
// Has to agree with CollisionMan::kDefaultGravity, which CollisionsService returns without a
// manager. SetGravity below stores nothing, so this answer stays the same after it.
XVector3 CollisionsFallback::GetGravity() { return XVector3{0.0f, -200.0f, 0.0f}; }
bool CollisionsFallback::IsLowGravity() { return false; }
void CollisionsFallback::SetGravity(const XVector3&) {}
bool CollisionsFallback::GetSurfaceParticleAt(const XVector3&, XString&) { return false; }
bool CollisionsFallback::CheckForLandscapeCollision(const CollisionVolume&, const XVector3&, XVector3&, XVector3&) {
  return false;
}
