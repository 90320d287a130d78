/*
 * Lets physics code query and affect the game through plain CollidableEntity pointers and points.
 * FindPlob turns a body back into a creature for the methods that need one, while current-creature
 * questions go through PlobMan::GetRunningCurrentPlob. Wake-ups, forces and path dots are
 * forwarded to their managers, and are dropped or left at zero when the manager does not exist.
 */
#include "turns/PhysicsNeighboursService.h"

#include "camera/PathDots.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/WeaponMan.h"
#include "scoring/StatsMan.h"
#include "turns/GameLogic.h"
#include "turns/TurnLogic.h"

PhysicsNeighboursService& PhysicsNeighboursService::Instance() {
  static PhysicsNeighboursService s_service;
  return s_service;
}

// Identifies a body by address, so the body itself is never read. Pointers are compared as
// CollidableEntity because converting a Plob pointer to its base may shift the address. The loop
// covers all kMaxPlobs slots and skips empty ones, so gaps in the table do no harm.
Plob* PhysicsNeighboursService::FindPlob(const CollidableEntity* pBody) {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  if (!pPlobs || !pBody) return nullptr;
  for (uint32_t i = 0; i < PlobMan::kMaxPlobs; ++i) {
    Plob* p = pPlobs->GetPlob(i);
    if (p && static_cast<const CollidableEntity*>(p) == pBody) return p;
  }
  // The phantom is compared separately, after no table slot has matched, so that it too counts as
  // a creature in IsPlob and IsBlasted.
  Plob* pPhantom = pPlobs->GetPhantom();
  return pPhantom && static_cast<const CollidableEntity*>(pPhantom) == pBody ? pPhantom : nullptr;
}

float PhysicsNeighboursService::GetWindSpeed() { return GameLogic::GetWindSpeed(); }

uint32_t PhysicsNeighboursService::GetTurnStat(uint32_t counter) {
  const StatsMan* pStats = StatsMan::c_pTheInstance;
  return pStats ? pStats->GetTurnStat(counter) : 0;
}

CollidableEntity* PhysicsNeighboursService::GetCurrentPlob() { return PlobMan::GetRunningCurrentPlob(); }

// The chosen utility, whether or not it is running; GetCurrentActiveRuvaUtility asks for the
// running one. Without a current creature the fallback supplies the value for none.
uint32_t PhysicsNeighboursService::GetCurrentRuvaUtility() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->m_eRuvaUtility : PhysicsNeighboursFallback::GetCurrentRuvaUtility();
}

uint32_t PhysicsNeighboursService::GetCurrentActiveRuvaUtility() {
  Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->GetCurrentActiveRuvaUtility() : PhysicsNeighboursFallback::GetCurrentActiveRuvaUtility();
}

bool PhysicsNeighboursService::IsRuvaUtilityActive(uint32_t utility) {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p && p->IsRuvaUtilityActive(utility);
}

void PhysicsNeighboursService::ProdNearbyPlobs(const XVector3& point, float radius, CollidableEntity* pPlob,
                                               bool bFlag) {
  // FindPlob turns the body into a creature. A null body or one that is not a creature becomes
  // null, and the nearby creatures are still prodded.
  if (PlobMan* pPlobs = PlobMan::c_pTheInstance) pPlobs->ProdNearbyPlobs(point, radius, FindPlob(pPlob), bFlag);
}

XVector3 PhysicsNeighboursService::GetElectromagneticForce(const XVector3& point) {
  // The force starts at zero so that the result is defined when there is no weapon manager to fill
  // it.
  XVector3 force = {0.0f, 0.0f, 0.0f};
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->GetCombinedElectromagneticForceAtPoint(point, force);
  return force;
}

void PhysicsNeighboursService::ProdNearbyMines(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyMines(point, radius);
}

void PhysicsNeighboursService::ProdNearbyTotems(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyTotems(point, radius);
}

void PhysicsNeighboursService::ProdNearbyElectromagnets(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyElectromagnets(point, radius);
}

void PhysicsNeighboursService::ProdNearbySentryGuns(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbySentryGuns(point, radius);
}

void PhysicsNeighboursService::ProdNearbyWeaponTargets(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyWeaponTargets(point, radius);
}

bool PhysicsNeighboursService::IsPlob(CollidableEntity* pBody) { return FindPlob(pBody) != nullptr; }

// A body that is not a creature gives false, so callers need not ask IsPlob first.
bool PhysicsNeighboursService::IsBlasted(CollidableEntity* pBody) {
  const Plob* p = FindPlob(pBody);
  return p && p->m_eState == Plob::Blasted;
}

float PhysicsNeighboursService::GetPlobCushionMineCoef() {
  return PlobMan::c_pTheInstance ? PlobMan::c_pTheInstance->GetTweaks().m_fPlobCushionMineCoef
                                 : PhysicsNeighboursFallback::GetPlobCushionMineCoef();
}

// The result tells a live count of 0 (true, count 0) from no turn logic (false, count untouched).
bool PhysicsNeighboursService::GetLiveCollisionAreaCount(uint32_t& count) {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!pTurn) return false;
  count = pTurn->m_uCollisionAreas;
  return true;
}

// Replaces the count rather than adding to it, so a caller that wants one less must read it first:
// 5 read, 4 written. Without a turn logic the value is lost.
void PhysicsNeighboursService::SetLiveCollisionAreaCount(uint32_t count) {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->m_uCollisionAreas = count;
}

void PhysicsNeighboursService::AddPathDot(const XVector3& position, const XVector3& velocity, float size,
                                          bool bCollided, uint32_t time) {
  if (PathDots* pDots = PathDots::c_pTheInstance) pDots->AddDot(position, velocity, size, bCollided, time);
}
