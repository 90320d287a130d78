/*
 * Puts one stateless object whose methods do nothing behind g_ExplosionNeighbours, so a blast's
 * calls through the slot have an object to land on.
 */
#include "creatures/ExplosionNeighboursFallback.h"

namespace {
ExplosionNeighboursFallback l_theExplosionNeighboursFallback;
}  // namespace

GameInterfaceSlot<IExplosionNeighbours> g_ExplosionNeighbours("IExplosionNeighbours", l_theExplosionNeighboursFallback);

void ExplosionNeighboursFallback::BlastFlame(CollidableEntity*, const XVector3&) {}
void ExplosionNeighboursFallback::BlastCivilian(CollidableEntity*) {}
void ExplosionNeighboursFallback::CheckForRopeCut(const XVector3&, float) {}
