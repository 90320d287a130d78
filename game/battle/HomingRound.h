// HomingRound: the homing missile (weapon 1). The player first picks a
// target point with the target cursor, then fires the missile like a
// bazooka shell. For its first second it flies ballistically and tumbles;
// then it switches off gravity, lights its trail and steers towards the
// target point, turning at most kHomingMaxTurnRate a step and pushing
// itself along the line to the target, never faster than 200. Ten seconds
// after the launch the homing ends: it falls under gravity again and
// explodes on impact as its weapon record says. The weapon manager keeps
// one.
//
// Snapshot block (233 bytes, little-endian): homing start time, heading,
// target x, y, z (32 bits each), the homing, first-step and homing-over
// bytes and one byte of padding; then ProjectileRound's block. A block
// whose flag bytes are not 0 or 1 or whose heading is not a number within
// [-2 pi, 2 pi] is refused (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(HomingRound);

class BaseSound;

class HomingRound : public ProjectileRound {
  ZYM_CLASS_EX(HomingRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 1;
  static constexpr uint32_t kRecordSize = 24;
  // The largest turn of the heading in one step, in radians.
  static constexpr float kHomingMaxTurnRate = 0.15079646f;
  // The tumble of the heading per step before homing, in radians.
  static constexpr float kTumbleRate = 0.20106195f;
  // Homing starts this long after the launch and ends (the missile's
  // own fuse) this long after it.
  static constexpr uint32_t kHomingDelay = 1000;
  static constexpr uint32_t kHomingTime = 10000;
  // The push along the line to the target each step, and the top speed.
  static constexpr float kThrust = 8.0f;
  static constexpr float kMaxSpeed = 200.0f;
  // Sounds of the misc bank: the homing hum and the launch.
  static constexpr uint32_t kHomingSound = 19;
  static constexpr uint32_t kLaunchSound = 10;

  HomingRound();
  ~HomingRound() override;

  // ---- Task operations -------------------------------------------------
  // The projectile's step, then the tumble or the steering; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 233.
  uint32_t GetDataSize() override;

  // ---- Round slots ---------------------------------------------------------
  // The projectile's reset, a fuse of kHomingTime, and the weapon
  // manager's target taken (and invalidated there).
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The end of the homing, once: gravity back, trail and hum off; no
  // explosion.
  void TimerExpired(uint32_t time) override;

  BaseSound* GetHomingSound() const { return m_pHomingSound.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  // Game time at which homing begins; 0 once it has begun.
  uint32_t m_uHomingStartTime = 0;
  // The missile's angle about z, within [-pi, pi] (the steering may carry
  // it up to one turn past).
  float m_fHeading = 0.0f;
  XVector3 m_vTarget = {0.0f, 0.0f, 0.0f};
  uint8_t m_bHoming = 0;
  uint8_t m_bFirstStep = 1;
  uint8_t m_bHomingOver = 0;
  ZymPtr<BaseSound> m_pHomingSound;
};
