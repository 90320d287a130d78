/*
 * Supplies the g_PhysicsNeighbours slot and the object that answers through it while nothing is
 * registered. The answers describe a world without wind, creatures, magnets or bubbles, so physics
 * code can call through the slot without first checking for a registration. Commands have empty
 * bodies and change nothing.
 */
#include "physics/PhysicsNeighboursFallback.h"

namespace {
// Defined above the slot because objects in one source file are initialised in order of
// definition, and the slot's constructor is given this one.
PhysicsNeighboursFallback l_thePhysicsNeighboursFallback;
}  // namespace

GameInterfaceSlot<IPhysicsNeighbours> g_PhysicsNeighbours("IPhysicsNeighbours", l_thePhysicsNeighboursFallback);

float PhysicsNeighboursFallback::GetWindSpeed() { return 0.0f; }
uint32_t PhysicsNeighboursFallback::GetTurnStat(uint32_t) { return 0; }
CollidableEntity* PhysicsNeighboursFallback::GetCurrentPlob() { return nullptr; }
uint32_t PhysicsNeighboursFallback::GetCurrentActiveRuvaUtility() { return 7; }
uint32_t PhysicsNeighboursFallback::GetCurrentRuvaUtility() { return 7; }
bool PhysicsNeighboursFallback::IsRuvaUtilityActive(uint32_t) { return false; }
XVector3 PhysicsNeighboursFallback::GetElectromagneticForce(const XVector3&) { return XVector3{0.0f, 0.0f, 0.0f}; }
// The force is not written, so callers may use it only after true.
bool PhysicsNeighboursFallback::GetHazardMagneticForce(const XVector3&, XVector3&) { return false; }
bool PhysicsNeighboursFallback::HasBubbleMan() { return false; }
void PhysicsNeighboursFallback::CreateBubble(float, float) {}
void PhysicsNeighboursFallback::AddPathDot(const XVector3&, const XVector3&, float, bool, uint32_t) {}
void PhysicsNeighboursFallback::ProdNearbyPlobs(const XVector3&, float, CollidableEntity*, bool) {}
void PhysicsNeighboursFallback::ProdNearbyGravestones(const XVector3&, float) {}
void PhysicsNeighboursFallback::ProdNearbyMines(const XVector3&, float) {}
void PhysicsNeighboursFallback::ProdNearbyTotems(const XVector3&, float) {}
void PhysicsNeighboursFallback::ProdNearbyElectromagnets(const XVector3&, float) {}
void PhysicsNeighboursFallback::ProdNearbyCrates(const XVector3&, float) {}
void PhysicsNeighboursFallback::ProdNearbySentryGuns(const XVector3&, float) {}
void PhysicsNeighboursFallback::ProdNearbyWeaponTargets(const XVector3&, float) {}
bool PhysicsNeighboursFallback::IsPlob(CollidableEntity*) { return false; }
bool PhysicsNeighboursFallback::IsMineRound(CollidableEntity*) { return false; }
bool PhysicsNeighboursFallback::IsBlasted(CollidableEntity*) { return false; }
void PhysicsNeighboursFallback::AdjustPlobBounce(CollidableEntity*, XVector3&) {}
// A neutral factor: multiplying by 1 leaves a value as it is, while 0 would wipe it out.
float PhysicsNeighboursFallback::GetPlobCushionMineCoef() { return 1.0f; }
// The count keeps the caller's value, so false must be checked before it is read.
bool PhysicsNeighboursFallback::GetLiveCollisionAreaCount(uint32_t&) { return false; }
void PhysicsNeighboursFallback::SetLiveCollisionAreaCount(uint32_t) {}
