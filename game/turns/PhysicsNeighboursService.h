// PhysicsNeighboursService: what the physics bodies and the collision
// manager ask of the game above them (IPhysicsNeighbours): the wind, the
// weapon manager's electromagnets and the battle objects it wakes, the
// creature manager's current creature, its chosen and running golf utility and its
// nearby creatures, whether a body is a creature and blasted, the creatures'
// cushion tweak, and the turn logic's live count of the hole's collision
// areas. What the game does not serve yet keeps the fallback answer.
#pragma once

#include "physics/PhysicsNeighboursFallback.h"

class Plob;

class PhysicsNeighboursService : public PhysicsNeighboursFallback {
 public:
  static PhysicsNeighboursService& Instance();

  float GetWindSpeed() override;
  uint32_t GetTurnStat(uint32_t counter) override;
  CollidableEntity* GetCurrentPlob() override;
  uint32_t GetCurrentRuvaUtility() override;
  // Plob::GetCurrentActiveRuvaUtility and Plob::IsRuvaUtilityActive on the
  // running current creature; none without one.
  uint32_t GetCurrentActiveRuvaUtility() override;
  bool IsRuvaUtilityActive(uint32_t utility) override;
  void ProdNearbyPlobs(const XVector3& point, float radius, CollidableEntity* pPlob, bool bFlag) override;
  // The weapon manager's electromagnets' force and its wake-ups of mines,
  // totems, electromagnets, sentry guns and practice targets, when it
  // exists.
  XVector3 GetElectromagneticForce(const XVector3& point) override;
  void ProdNearbyMines(const XVector3& point, float radius) override;
  void ProdNearbyTotems(const XVector3& point, float radius) override;
  void ProdNearbyElectromagnets(const XVector3& point, float radius) override;
  void ProdNearbySentryGuns(const XVector3& point, float radius) override;
  void ProdNearbyWeaponTargets(const XVector3& point, float radius) override;
  bool IsPlob(CollidableEntity* pBody) override;
  bool IsBlasted(CollidableEntity* pBody) override;
  float GetPlobCushionMineCoef() override;
  // Offers the dot to the aiming path dots, when they exist.
  void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                  uint32_t time) override;
  bool GetLiveCollisionAreaCount(uint32_t& count) override;
  void SetLiveCollisionAreaCount(uint32_t count) override;

  // The creature of the creature manager (its table or its phantom) that
  // is the body; null for any other body.
  static Plob* FindPlob(const CollidableEntity* pBody);
};
