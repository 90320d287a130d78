#include "physics/api/CollisionsFallback.h"

namespace {
CollisionsFallback l_theCollisionsFallback;
}  // namespace

GameInterfaceSlot<ICollisions> g_Collisions("ICollisions", l_theCollisionsFallback);

uint32_t CollisionsFallback::FindBodies(const XVector3&, float, float*, uint32_t*, uint32_t) { return 0; }
void CollisionsFallback::SetUpCollisionAreas() {}
bool CollisionsFallback::GetSurfaceKindAt(const XVector3&, uint32_t&) { return false; }
float CollisionsFallback::GetLandscapePixelScaleX() { return 1.0f; }
