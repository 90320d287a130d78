// CollidableEntity: the physics body, base of every game object that moves,
// falls or is hit. It holds position, velocity and orientation, the physics
// factors, hit points with pending damage, the rest detection that puts a
// still body to sleep, and the index of its one collision volume in the
// collision manager. Each 16 ms logic step it integrates gravity, drag,
// wind, lift and magnetism over 0.016 s, lets the manager sweep the move
// through the landscape and the other bodies up to four times, bounces and
// tells both parties. Subclasses override the hooks CollisionEvent to
// UpdatePhysics.
//
// Snapshot block (137 bytes, little-endian): trackable id, its second word
// and position, position, previous position, velocity, both stationary
// counters, orientation, the nine factors, hit points, pending damage, both
// contact times, the volume index, the flags, then TaskObject's byte. The
// name is not saved; the volume is saved by the manager.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XVector3.h"
#include "data/RuvaCourseCatalogue.h"
#include "physics/CollisionVolume.h"
#include "tasks/BaseEntity.h"
#include "tasks/Trackable.h"

ZYM_DECLARE_CLASS(CollidableEntity);

class CollidableEntity : public BaseEntity {
  ZYM_CLASS_EX(CollidableEntity, XEntityClass);

 public:
  // m_uPhysicsFlags.
  static constexpr uint32_t kAtRest = 0x1;
  static constexpr uint32_t kSubclassOwn = 0x2;
  static constexpr uint32_t kTwoBodyBounce = 0x4;
  static constexpr uint32_t kBubbles = 0x8;
  static constexpr uint32_t kFlatGround = 0x10;
  static constexpr uint32_t kBestPowerShot = 0x20;
  static constexpr uint32_t kPathDots = 0x40;
  static constexpr uint32_t kSurfaceTypes = 0x80;
  static constexpr uint32_t kBall = 0x100;
  static constexpr uint32_t kNoCollisions = 0x200;
  static constexpr uint32_t kRecordSize = 136;
  // The fixed logic step in seconds.
  static constexpr float kStep = 0.016f;
  static constexpr float kTwoPi = 6.2831855f;
  // The largest speed of a ball.
  static constexpr float kMaxBallSpeed = 400.0f;

  CollidableEntity();
  ~CollidableEntity() override;

  // ---- Task operations -------------------------------------------------
  // One step (see the file comment); returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Follow the task's suspended flag with the volume's.
  void Suspend() override;
  void Activate() override;
  // Every field to its start value; the body starts at rest. A previous
  // volume index is forgotten, not removed: call CleanUp first.
  void Initialize() override;
  // Removes the volume from the manager; the index becomes -1.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 137.
  uint32_t GetDataSize() override;

  // ---- Hooks -------------------------------------------------------------
  // A collision: the other body (null for land), the velocity before the
  // bounce, the normal and, for land, the course's surface type record (or
  // null). Does nothing here.
  virtual void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                              const RuvaCourseCatalogue::CollisionTypes* pSurfaceType);
  // The body fell below y = -100. Does nothing here.
  virtual void FallenTooLow();
  // Adds the impulse to the velocity (waking the body when it changed).
  virtual void ApplyImpulse(const XVector3& impulse);
  // Adds the amount to the pending damage; the flags are not used here.
  virtual void AddPendingDamage(int32_t amount, bool bFlag1, bool bFlag2);
  // AddPendingDamage(damage, false, false), then ApplyImpulse.
  virtual void HitObject(uint32_t damage, const XVector3& impulse);
  // Takes the pending damage off the hit points (never below 0 for a
  // positive damage), then clears it.
  virtual void ApplyPendingDamage();
  // Sets the bits in the volume's mask; nothing without a volume.
  virtual void EnableCollisions(uint32_t mask);
  // True on a moving body: zero velocity, then the at-rest flag. False on
  // a resting body: both counters 0, flag cleared, velocity kept.
  virtual void SetAtRest(bool bRest);
  // The integration of one step.
  virtual void UpdatePhysics(uint32_t time);

  // ---- Queries and setters ---------------------------------------------
  const XVector3& GetPosition() const { return m_vPosition; }
  // The hit points an owner or a rule gives the body.
  void SetHitPoints(int32_t hitPoints) { m_iHitPoints = hitPoints; }
  const XVector3& GetPrevPosition() const { return m_vPrevPosition; }
  // Moves the body when x or y differs (z becomes 0), waking it and, with
  // bMoveVolume, refreshing the volume centre; the tracked position follows
  // in every case.
  void SetPosition(const XVector3& position, bool bMoveVolume);
  void SetPosition(float x, float y, bool bMoveVolume);
  const XVector3& GetVelocity() const { return m_vVelocity; }
  // Stores and wakes when any component differs bit for bit.
  void SetVelocity(const XVector3& velocity, bool bFlag);
  void SetVelocity(float x, float y, bool bFlag);
  const XVector3& GetOrientation() const { return m_vOrientation; }
  // z is wrapped into (-2 pi, 2 pi) by truncation.
  void SetOrientation(const XVector3& orientation, bool bMoveVolume, bool bKeepResting);
  void SetOrientation(float x, float y, float z, bool bMoveVolume);
  void ForceStationaryCounterReset() { m_uStationaryCount = m_uStationaryTotal = 0; }
  bool IsAtRest() const { return (m_uPhysicsFlags & kAtRest) != 0; }

  // Completes the record (next owner index, enabled, suspended as the task
  // is) and adds it to the manager; the index, -1 when refused.
  int32_t AddCollisionVolume(CollisionVolume volume);
  // A body's usual set-up of its one volume: adds it (switched on when a
  // manager holds it), takes its class as the body's collision class, and
  // ignores the classes of maskOff and meets those of maskOn.
  void TakeCollisionVolume(const CollisionVolume& volume, uint32_t maskOff, uint32_t maskOn);
  int32_t GetCollisionVolumeId() const { return m_iCollisionVolumeId; }
  // The manager moved the record.
  void ReplaceCollisionVolumeId(int32_t index) { m_iCollisionVolumeId = index; }
  // The record; only for a body that has a volume.
  CollisionVolume* GetCollisionVolume();
  // Switches the volume on or off; nothing for a body without one (or
  // without a collision manager).
  void SetCollisionVolumeActive(bool bActive);
  // 0 without a volume or a manager.
  uint32_t GetCollisionClass() const;
  uint32_t GetCollisionMask() const;
  // Nothing without a volume or a manager. These and the task operations
  // take an index the manager's table does not hold (a damaged restore) as
  // no volume.
  void SetCollisionClass(uint32_t collisionClass);
  void DisableCollisions(uint32_t mask);
  // Puts the volume's centre at the position plus its offset.
  void RefreshVolumeCentre();

  // ---- Fields ------------------------------------------------------------
  XString m_sName;
  Trackable m_Trackable;
  XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
  XVector3 m_vPrevPosition = {0.0f, 0.0f, 0.0f};
  XVector3 m_vVelocity = {0.0f, 0.0f, 0.0f};
  uint32_t m_uStationaryCount = 0;
  uint32_t m_uStationaryTotal = 0;
  XVector3 m_vOrientation = {0.0f, 0.0f, 0.0f};
  float m_fGravityFactor = 1.0f;
  float m_fWindFactor = 0.0f;
  float m_fAirResistance = 0.0001f;
  float m_fAirResistanceFactor = 1.0f;
  float m_fMass = 1.0f;
  float m_fRestitution = 0.5f;
  float m_fMagnetFactor = 0.0f;
  float m_fLift = 0.0f;
  float m_fFriction = 0.02f;
  int32_t m_iHitPoints = 1;
  int32_t m_iPendingDamage = 0;
  uint32_t m_uLastLandHitTime = 0;
  uint32_t m_uLastObjectHitTime = 0;
  int32_t m_iCollisionVolumeId = -1;
  uint32_t m_uPhysicsFlags = 0;

  // The bubble counter shared by all bodies.
  static uint32_t s_uBubbleCounter;

 private:
  // The manager's record at the body's index, or null without a manager,
  // a volume or a record at that index.
  CollisionVolume* FindVolume() const;
  // The tracked position := (x, y, 0).
  void Track(float x, float y);
};
