// IPhysicsNeighbours: what the physics bodies and the collision manager ask
// of subsystems above them or not built yet: the in-game root's wind, the
// turn logic's live collision-area count, the match statistics of the turn,
// the creature manager's current creature and the creatures' golf
// utilities, states and bounce tweaks, the weapon manager's and the course
// hazards' magnetic forces, the bubbles of bodies under water, the aiming
// path dots, and the managers that wake their bodies near a point.
//
// Reached through g_PhysicsNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;

class IPhysicsNeighbours {
 public:
  // GameLogic::GetWindSpeed, -1.0 (left) to 1.0 (right). Unregistered: 0,
  // no wind.
  virtual float GetWindSpeed() = 0;
  // StatsMan's counter of the current turn. Unregistered: 0.
  virtual uint32_t GetTurnStat(uint32_t counter) = 0;
  // PlobMan::GetCurrentPlob. Unregistered: null, no current creature.
  virtual CollidableEntity* GetCurrentPlob() = 0;
  // The current creature's running golf utility
  // (Plob::GetCurrentActiveRuvaUtility) and its chosen one
  // (Plob::GetCurrentRuvaUtility), 7 for none. Unregistered: 7.
  virtual uint32_t GetCurrentActiveRuvaUtility() = 0;
  virtual uint32_t GetCurrentRuvaUtility() = 0;
  // Plob::IsRuvaUtilityActive on the current creature. Unregistered: false.
  virtual bool IsRuvaUtilityActive(uint32_t utility) = 0;
  // WeaponMan::GetCombinedElectromagneticForceAtPoint. Unregistered: (0, 0,
  // 0), no electromagnets.
  virtual XVector3 GetElectromagneticForce(const XVector3& point) = 0;
  // HazardsMan::GetCombinedMagneticForceAtPoint when a hazard manager
  // exists; false when none does. Unregistered: false.
  virtual bool GetHazardMagneticForce(const XVector3& point, XVector3& force) = 0;
  // Whether BubbleMan::c_pTheInstance exists, and BubbleMan::CreateBubble.
  // Unregistered: false, and nothing.
  virtual bool HasBubbleMan() = 0;
  virtual void CreateBubble(float x, float y) = 0;
  // PathDots::AddDot. Unregistered: nothing.
  virtual void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                          uint32_t time) = 0;
  // The prods of ProdNearbyObjects: PlobMan::ProdNearbyPlobs (with the
  // creature and the flag), PlobMan::ProdNearbyGravestones,
  // WeaponMan::ProdNearbyMines, ProdNearbyTotems,
  // ProdNearbyElectromagnets, CrateMan::ProdNearbyCrates,
  // WeaponMan::ProdNearbySentryGuns and ProdNearbyWeaponTargets.
  // Unregistered: nothing, no such bodies exist.
  virtual void ProdNearbyPlobs(const XVector3& point, float radius, CollidableEntity* pPlob, bool bFlag) = 0;
  virtual void ProdNearbyGravestones(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyMines(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyTotems(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyElectromagnets(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyCrates(const XVector3& point, float radius) = 0;
  virtual void ProdNearbySentryGuns(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyWeaponTargets(const XVector3& point, float radius) = 0;
  // Whether the body is a Plob (or derived), a MineRound (or derived), and
  // a creature in the state Blasted. Unregistered: false, neither class is
  // built.
  virtual bool IsPlob(CollidableEntity* pBody) = 0;
  virtual bool IsMineRound(CollidableEntity* pBody) = 0;
  virtual bool IsBlasted(CollidableEntity* pBody) = 0;
  // A creature's own share of a bounce: "BackFlipHorizontalCoef" on x
  // after its jump, "FallingBounceCoef" while it falls. Unregistered:
  // nothing.
  virtual void AdjustPlobBounce(CollidableEntity* pPlob, XVector3& velocity) = 0;
  // The creature tweak "PlobCushionMineCoef". Unregistered: 1.0.
  virtual float GetPlobCushionMineCoef() = 0;
  // The turn logic's live number of collision areas of the hole; false
  // without a turn logic. Unregistered: false.
  virtual bool GetLiveCollisionAreaCount(uint32_t& count) = 0;
  // Stores the live number. Unregistered: nothing.
  virtual void SetLiveCollisionAreaCount(uint32_t count) = 0;

 protected:
  ~IPhysicsNeighbours() = default;
};

extern GameInterfaceSlot<IPhysicsNeighbours> g_PhysicsNeighbours;
