// HolyHandGrenadeRound: the holy hand grenade (weapon 20). Thrown like a
// grenade, it bounces with its own bounce sound and a "Supertrail" trail;
// when it has come to rest a choir sings, and two seconds later it
// explodes with a large explosion and a star burst ("BigExpStar"), after
// whose clip the round ends. In water it does not explode. The weapon
// manager keeps one.
//
// Snapshot block (217 bytes, little-endian): explosion time (32 bits), the
// exploded flag as a 32-bit word; then ProjectileRound's block. A block
// whose exploded word is not 0 or 1 is refused (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(HolyHandGrenadeRound);

class BaseMesh;
class BaseSound;

class HolyHandGrenadeRound : public ProjectileRound {
  ZYM_CLASS_EX(HolyHandGrenadeRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 20;
  static constexpr uint32_t kRecordSize = 8;
  // The explosion follows the first rest by this much.
  static constexpr uint32_t kCountdown = 2000;
  // The star burst's scene layer.
  static constexpr unsigned char kStarLayer = 11;
  // Sounds of the game bank: the bounce, the choir and the throw.
  static constexpr uint32_t kBounceSound = 10;
  static constexpr uint32_t kChoirSound = 12;
  static constexpr uint32_t kLaunchSound = 29;

  HolyHandGrenadeRound();
  ~HolyHandGrenadeRound() override;

  // ---- Task operations -------------------------------------------------
  // The projectile's step, then the choir, the countdown and the end after
  // the star burst; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 217.
  uint32_t GetDataSize() override;
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Round slots ---------------------------------------------------------
  // Never a sub-round; the countdown cleared.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The splash, then a skim when it comes in flat.
  void HitWater() override;
  void TimerExpired(uint32_t time) override;
  // Nothing in water; else the "ExplosionHHG" explosion and the star burst.
  void Explode() override;

  BaseMesh* GetStarMesh() const { return m_pStarMesh.Get(); }
  BaseSound* GetChoirSound() const { return m_pChoirSound.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  // Game time of the explosion; 0 while not counting.
  uint32_t m_uExplosionTime = 0;
  uint8_t m_bExploded = 0;
  ZymPtr<BaseMesh> m_pStarMesh;
  ZymPtr<BaseSound> m_pChoirSound;
};
