// BananaRound: the banana bomb. Thrown with the launch sound, it bounces
// with its own impact sound, skims off flat water and at its fuse bursts
// into bananas from the banana pool, each of which explodes where it hits;
// every explosion shows the banana picture whatever the side.
//
// A sub-round fresh from its parent ignores its collisions for its first
// two logic steps (its grace counter), so that the burst leaves the point
// it starts from. The pool of eight holds a parent and its sub-rounds
// together, so at most seven sub-rounds of one bomb fly at once.
//
// Snapshot block (213 bytes, little-endian): the grace counter (32 bits),
// then ProjectileRound's block. A counter outside 0 to 2 is refused
// (logged, reader failed).
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(BananaRound);

class BananaRound : public ProjectileRound {
  ZYM_CLASS_EX(BananaRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 4;
  static constexpr uint32_t kRecordSize = 4;
  // The steps a fresh sub-round passes through everything.
  static constexpr int32_t kSubRoundGrace = 2;
  // "WeaponLaunch_1" in the "Game" bank.
  static constexpr uint32_t kFlightSound = 29;
  // "BananaImpact" in the "Misc" bank.
  static constexpr uint32_t kBounceSound = 25;

  BananaRound();
  ~BananaRound() override;

  // The projectile's step, then the grace counter counts down.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 213.
  uint32_t GetDataSize() override;
  // Ignored during the grace steps; the projectile's handling after.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // The grace counter (2 for a sub-round, 0 for a bomb), the projectile's
  // reset, then the explosion picture.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The splash, then a skim when it comes in flat.
  void HitWater() override;
  // The fuse of a bomb launches its sub-rounds first; then the explosion
  // and the end of the flight (result 11).
  void TimerExpired(uint32_t time) override;
  int32_t GetGraceCounter() const { return m_iGraceCounter; }

 private:
  int32_t m_iGraceCounter = 0;
};
