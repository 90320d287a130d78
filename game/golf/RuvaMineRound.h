// RuvaMineRound: the golf mine, the projectile round the held club launches
// like the golf ball. It flies and bounces, arms itself 3 seconds after the
// launch and then waits: a creature of a computer team or a spectator
// within 10 units triggers it, it ticks for its fuse and explodes. It also
// explodes when it sinks below the water level while armed or keeps moving
// for more than 900 steps. A lucky-shot trail can follow it.
//
// A simulation copy flies the same way but plays, shows and registers
// nothing, never becomes the weapon manager's active round, and ends its
// flight at rest once armed.
//
// Snapshot block (241 bytes, little-endian): mine state, the two reserved
// flags (a padded word), launch time, movement activity, motion steps, the
// reserved flag (a padded word), moving steps, fuse (32 bits each); then
// ProjectileRound's block. A block whose mine state is not 0 to 3 is
// refused (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(RuvaMineRound);

class BaseSound;

class RuvaMineRound : public ProjectileRound {
  ZYM_CLASS_EX(RuvaMineRound, XEntityClass);

 public:
  static constexpr uint32_t kRecordSize = 32;
  enum eMineState : int32_t { kInactive = 0, kFlying = 1, kArmed = 2, kTriggered = 3 };
  // The round flag of a running lucky-shot trail.
  static constexpr uint32_t kLuckyTrail = kEffectRunning;
  // Arming delay after the launch, in ms.
  static constexpr uint32_t kArmingDelay = 3000;
  // The trigger reach around an armed mine.
  static constexpr float kTriggerRadius = 10.0f;
  // Steps of moving after which the mine detonates.
  static constexpr uint32_t kMaxMovingSteps = 900;
  // The mine's collision class and what it collides with; a flight does
  // not collide with phantom creatures or other mines.
  static constexpr uint32_t kMineClass = 0x80;
  static constexpr uint32_t kMineCollisionMask = 0x3ff9f7f;
  static constexpr uint32_t kFlightIgnored = 0x140;
  // The classes that can trigger it.
  static constexpr uint32_t kPlobClass = 0x2;
  static constexpr uint32_t kPhantomClass = 0x40;
  static constexpr uint32_t kSpectatorClass = 0x20000;
  // The sounds: tick and detonation, bank 16.
  static constexpr uint32_t kSoundBank = 16;
  static constexpr uint32_t kTickSound = 3;
  static constexpr uint32_t kDetonationSound = 45;
  // The roll angle's return to upright per step, in radians.
  static constexpr float kRollBack = 0.07539823f;
  // The landing id of a landing outside every collision area.
  static constexpr uint32_t kNoAreaLanding = 5;

  RuvaMineRound();
  ~RuvaMineRound() override;

  // ---- Task operations -------------------------------------------------
  // The round's step, the mine's state, the moving count and activity,
  // the orientation and the detonation after 900 moving steps; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 241.
  uint32_t GetDataSize() override;
  // The landing report and bounce sound of a live mine, then the
  // projectile's bounce handling.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Round slots ---------------------------------------------------------
  // Ends a live previous flight (result 8), then the round's reset; the
  // mine flies, arming 3 s later.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The mine's step, the course objects and hazards while in flight; an
  // armed mine at rest ends its simulated flight (result 1). Whether the
  // flight has ended.
  bool RunSimulation(uint32_t time) override;
  // Registers the movement activity when none is.
  void CreateMovementActivity() override;
  // Arms the flying mine, or detonates the triggered one.
  void TimerExpired(uint32_t time) override;

  // ---- The mine -------------------------------------------------------------
  // Starts the lucky-shot trail (not for a simulation copy or with false,
  // which stop it).
  virtual void StartLuckTrail(bool bStart);
  virtual void KillLuckyTrailEffect();
  // The explosion of the current team's side, the detonation sound when
  // asked for, and the end of the flight (result 3).
  void DetonateMine(bool bWithSound);
  void UpdateMineState(uint32_t now);
  // Counts the steps out of rest.
  void UpdateStickingPrevention();

  int32_t GetMineState() const { return m_iMineState; }
  uint32_t GetMovingSteps() const { return m_uMovingSteps; }
  uint32_t GetMotionSteps() const { return m_uMotionSteps; }
  int32_t GetMovementActivity() const { return m_iMovementActivity; }
  uint32_t GetLaunchTime() const { return m_uLaunchTime; }
  float GetFuse() const { return m_fFuse; }
  BaseSound* GetTickSound() const { return m_pTickSound.Get(); }
  BaseSound* GetDetonationSound() const { return m_pDetonationSound.Get(); }

 private:
  void RemoveMovementActivity();

  int32_t m_iMineState = kInactive;
  uint8_t m_bReserved1 = 0;
  uint8_t m_bReserved2 = 0;
  uint32_t m_uLaunchTime = 0;
  int32_t m_iMovementActivity = -1;
  uint32_t m_uMotionSteps = 0;
  uint8_t m_bReserved3 = 0;
  uint32_t m_uMovingSteps = 0;
  float m_fFuse = 0.0f;
  ZymPtr<BaseSound> m_pTickSound;
  ZymPtr<BaseSound> m_pDetonationSound;
};
