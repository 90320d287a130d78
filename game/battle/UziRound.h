// UziRound: the uzi's burst (weapon 8): 30 bullets, one every fourth logic
// step, each with a random spread about the aim (none in simulation). A
// bullet hits every body in its narrow cone (the uzi's damage keeps any
// body's pending damage at most 50), chips the land where it stops and,
// striking within 4 units of the shooter, hits the shooter instead and
// ends the burst. A muzzle flash and an impact effect show the bullets.
// The weapon manager keeps one.
//
// Snapshot: the steps to the next bullet and the bullets left (signed
// 32-bit each), then the round base's 193 bytes (201 in all).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "battle/DirectFireRound.h"

ZYM_DECLARE_CLASS(UziRound);

class BaseParticleEffect;

class UziRound : public DirectFireRound {
  ZYM_CLASS_EX(UziRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 8;
  static constexpr uint32_t kRecordSize = 8;
  static constexpr int32_t kBullets = 30;
  static constexpr int32_t kStepsPerBullet = 4;
  // The looping fire sound of the misc bank.
  static constexpr uint32_t kFireSound = 16;
  // Push lift of a bullet.
  static constexpr float kLift = 3.0f;
  // The classes a bullet's line passes: mines, gravestones and rounds.
  static constexpr uint32_t kLineIgnores = 0xA4;
  // The crater a bullet chips, and how near the shooter a strike
  // ricochets onto it (squared).
  static constexpr float kChipRadius = 2.0f;
  static constexpr float kRicochetRangeSq = 16.0f;
  // The damage a simulated ricochet records.
  static constexpr float kSimulatedRicochetDamage = 5.0f;
  static const char* const kEffectName;

  UziRound();
  ~UziRound() override;

  // ---- Task operations -------------------------------------------------
  // The base's step; an active round fires its next bullet when due.
  // Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Steps outside 0 to 4 or bullets outside -1 to 30 refuse the record.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 201.
  uint32_t GetDataSize() override;

  // ---- Round slots ---------------------------------------------------------
  // A full burst; both effects get their emitters (not started).
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  BaseParticleEffect* GetImpactEffect() const { return m_pImpactEffect.Get(); }
  BaseParticleEffect* GetMuzzleEffect() const { return m_pMuzzleEffect.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  int32_t m_StepsToNextBullet = kStepsPerBullet;
  int32_t m_BulletsLeft = 0;
  ZymPtr<BaseParticleEffect> m_pImpactEffect;
  ZymPtr<BaseParticleEffect> m_pMuzzleEffect;

 private:
  void FireBullet();
  // The shooter is hit by its own bullet from the point.
  void Ricochet(CollidableEntity* pShooter, const XVector3& from);
};
