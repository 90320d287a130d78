/*
 * Gives IExplosions a fallback that sets off nothing and, unlike some methods of
 * CurrentPlobFallback, logs nothing.
 */
#include "creatures/api/ExplosionsFallback.h"

namespace {
ExplosionsFallback l_theExplosionsFallback;
}  // namespace

GameInterfaceSlot<IExplosions> g_Explosions("IExplosions", l_theExplosionsFallback);

void ExplosionsFallback::Explosion(const ExplosionData&, Round*) {}
void ExplosionsFallback::PlayExplosionSound() {}
float ExplosionsFallback::CalcExplosionDamage(const ExplosionData&, const XVector3&) { return 0.0f; }
// The zero vector can be added to a velocity without changing it: (3, 4, 0) stays (3, 4, 0).
XVector3 ExplosionsFallback::CalcExplosionPush(const ExplosionData&, const XVector3&) {
  return XVector3{0.0f, 0.0f, 0.0f};
}
void ExplosionsFallback::ObjectExplosion(const ExplosionData&, const CollidableEntity*) {}
void ExplosionsFallback::ApplyExplosionMask(float, float, float, bool) {}
