// DestructibleHazard: a breakable rock block on a golf hole. The golf ball
// shatters it on contact, or when it passes within the block's scan range
// (about 19.8 units: the larger half-size over 0.7071) without colliding
// with the block's class; a shattered block plays its explode clip, scores
// the boulder notification and is then out of play for the hole. A ball
// with the rubber-ball utility running bounces off without breaking it.
// The block takes its friction and restitution from the course's first
// stone surface type (restitution 1.0 and no friction without one).
// Multiplayer golf games have none.
//
// Snapshot record (205 bytes, little-endian): the state, then the hazard
// block and the body's record. The clip ids are looked up again.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(DestructibleHazard);

class DestructibleHazard : public Hazard {
  ZYM_CLASS_EX(DestructibleHazard, XEntityClass);

 public:
  enum eState : uint32_t { kIntact = 1, kExploding = 2, kGone = 8 };
  static constexpr uint32_t kOwnDataSize = 4;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  // The box: half-sizes, class, the classes it never meets and those it
  // meets (land, rounds and mine rounds).
  static constexpr float kHalfWidth = 13.0f;
  static constexpr float kHalfHeight = 14.0f;
  static constexpr uint32_t kCollisionClass = 0x400000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 133;
  // The rounds that break it.
  static constexpr uint32_t kRoundClass = 4;
  static constexpr uint32_t kMineRoundClass = 128;
  static constexpr float kScale = 3.1f;
  // The course's stone surface kind.
  static constexpr uint32_t kStoneSurface = 4;
  // Sounds: "Rock_Explode_1" to "_3" of the golf-game bank, "CrateHitWood"
  // of the game bank.
  static constexpr uint32_t kSoundRockExplode = 155;
  static constexpr uint32_t kSoundHit = 37;

  DestructibleHazard();
  ~DestructibleHazard() override;

  // ---- Task operations -------------------------------------------------
  // The hazard's step, then the proximity test (intact) or the wait for
  // the explode clip (exploding); returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's start, mesh "Block", the box, the ranges, the surface
  // response; intact.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state other than 1, 2 or 8 fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // An intact block's mesh comes back with the pose of its own record.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- The block ---------------------------------------------------------
  // Shatters: the explode clip, a rock sound, the box off, the scan range
  // 0, the boulder notification.
  void SetExploding();
  uint32_t GetState() const { return m_uState; }
  int32_t GetIdleAnim() const { return m_iIdleAnim; }
  int32_t GetExplodeAnim() const { return m_iExplodeAnim; }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uState = kIntact;

 private:
  int32_t m_iIdleAnim = -1;
  int32_t m_iExplodeAnim = -1;
};
