// DirectFireRound: the base of the battle weapons that do not fly (the
// guns, the melee rounds, the torch, the gas pump, the termite). The round
// stays where the firing creature holds its weapon: it neither falls,
// drifts nor collides, and follows the held weapon while it is active. The
// guns use its line-of-fire hit model: CheckForEntitiesInRange lists up to
// 16 bodies inside a cone in front of the weapon and within range that the
// line of sight reaches, and DamageEntitiesInRange pushes and damages them
// (or the nearest alone) with a fall-off over the range; a simulation copy
// records the hits in the shot planner's record instead.
//
// The hit table is not saved; the snapshot is the round base's 193 bytes.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "golf/Round.h"

ZYM_DECLARE_CLASS(DirectFireRound);

class DirectFireRound : public Round {
  ZYM_CLASS_EX(DirectFireRound, XEntityClass);

 public:
  static constexpr uint32_t kMaxHits = 16;
  // The collision bits the round clears when it is fired: it touches
  // nothing.
  static constexpr uint32_t kClearedMask = 0x3FF9FFF;
  // The classes never in the way of the line of fire: mines and rounds.
  static constexpr uint32_t kNeverInTheWay = 0x84;
  // The guns leave the gravestones out of their target checks.
  static constexpr uint32_t kIgnoreGravestones = 0x20;
  static constexpr uint32_t kClassPlob = 0x2;
  static constexpr uint32_t kClassPhantomPlob = 0x40;
  static constexpr int32_t kUziWeapon = 8;
  // The uzi never brings a body's pending damage above this.
  static constexpr int32_t kUziDamageCap = 50;
  static constexpr float kDegToRad = 0.017453292f;
  static constexpr float kPi = 3.14159265f;
  static constexpr float kTiny = 0.00001f;

  DirectFireRound();
  ~DirectFireRound() override;

  // ---- Task operations -------------------------------------------------
  // The round base's step; an active round then moves to the held
  // weapon's position. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The round base's; returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // The round base's, then an empty hit table.
  void Initialize() override;
  void CleanUp() override;
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Round slots ---------------------------------------------------------
  // The round base's reset, an empty hit table, no gravity or wind, the
  // collision volume off and no collision bits.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // One logic step; true once the simulation has finished.
  bool RunSimulation(uint32_t time) override;

  // ---- Hit model -----------------------------------------------------------
  // Fills the hit table with the bodies in the cone and range that the
  // line of sight reaches (the first body on the line of fire always),
  // leaving out the classes of the ignore mask; returns the entries (0 to
  // 16).
  uint32_t CheckForEntitiesInRange(uint32_t ignoreMask);
  // Pushes (with the lift added upwards) and damages the listed bodies, or
  // the nearest alone; in simulation only the planner's record is filled.
  void DamageEntitiesInRange(float lift, bool bNearestOnly);
  // The direction of fire of the round's orientation.
  XVector3 FireDirection() const;
  // Empties the hit table.
  void ClearHits();
  uint32_t CountHits() const;

  // ---- Fields ------------------------------------------------------------
  CollidableEntity* m_pNearestTarget = nullptr;
  CollidableEntity* m_aHitEntities[kMaxHits] = {};
  float m_aHitDistances[kMaxHits] = {};
  XVector3 m_aHitPoints[kMaxHits] = {};

 protected:
  // The uzi's damage to a body: the whole amount, held so that the body's
  // pending damage stays at most 50.
  static int32_t CappedUziDamage(float amount, int32_t pending);
  // Records a hit in the planner's record: an existing slot of the body
  // gets the impulse and adds the damage, else the first empty slot; a
  // full record leaves the body out.
  void RecordSimulatedHit(CollidableEntity* pBody, const XVector3& impulse, float damage);
  // Throws a creature with the impulse (its velocity set, then blasted).
  static void BlastCreature(CollidableEntity* pBody, const XVector3& impulse);
  // The centre of a body's collision volume (its position without one).
  static XVector3 VolumeCentre(CollidableEntity* pBody, float& radius);
};
