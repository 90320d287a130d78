// What callers of IPhysicsNeighbours get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "physics/IPhysicsNeighbours.h"

// Gives every method of IPhysicsNeighbours a harmless default, which makes the class concrete: one
// instance backs the g_PhysicsNeighbours slot, and a derived class overrides only the answers it
// wants to change. A pure method added to the interface needs a default here too, or that instance
// no longer compiles.
class PhysicsNeighboursFallback : public IPhysicsNeighbours {
 public:
  float GetWindSpeed() override;
  uint32_t GetTurnStat(uint32_t counter) override;
  CollidableEntity* GetCurrentPlob() override;
  uint32_t GetCurrentActiveRuvaUtility() override;
  uint32_t GetCurrentRuvaUtility() override;
  bool IsRuvaUtilityActive(uint32_t utility) override;
  XVector3 GetElectromagneticForce(const XVector3& point) override;
  bool GetHazardMagneticForce(const XVector3& point, XVector3& force) override;
  bool HasBubbleMan() override;
  void CreateBubble(float x, float y) override;
  void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                  uint32_t time) override;
  void ProdNearbyPlobs(const XVector3& point, float radius, CollidableEntity* pPlob, bool bFlag) override;
  void ProdNearbyGravestones(const XVector3& point, float radius) override;
  void ProdNearbyMines(const XVector3& point, float radius) override;
  void ProdNearbyTotems(const XVector3& point, float radius) override;
  void ProdNearbyElectromagnets(const XVector3& point, float radius) override;
  void ProdNearbyCrates(const XVector3& point, float radius) override;
  void ProdNearbySentryGuns(const XVector3& point, float radius) override;
  void ProdNearbyWeaponTargets(const XVector3& point, float radius) override;
  bool IsPlob(CollidableEntity* pBody) override;
  bool IsMineRound(CollidableEntity* pBody) override;
  bool IsBlasted(CollidableEntity* pBody) override;
  void AdjustPlobBounce(CollidableEntity* pPlob, XVector3& velocity) override;
  float GetPlobCushionMineCoef() override;
  bool GetLiveCollisionAreaCount(uint32_t& count) override;
  void SetLiveCollisionAreaCount(uint32_t count) override;

  // The interface's destructor is protected and not virtual, so nothing can be deleted through an
  // IPhysicsNeighbours pointer. This public virtual one lets derived objects be destroyed
  // correctly through a pointer to this class.
  virtual ~PhysicsNeighboursFallback() = default;
};
