// DragonBallRound: the fireball of the dragon ball (weapon 10), a small
// glowing ball the creature fires from its aim. Its explosion leaves the
// land alone: it knocks back and hurts the bodies within its reach with a
// fixed push up and sideways at 45 degrees (away from where the ball
// points) and shows its own explosion picture; the firing creature is
// never hit. It shows no fuse countdown. The weapon manager keeps one; its
// snapshot is ProjectileRound's.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(DragonBallRound);

class BaseSound;

class DragonBallRound : public ProjectileRound {
  ZYM_CLASS_EX(DragonBallRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 10;
  static constexpr uint32_t kClassPlob = 0x2;
  static constexpr uint32_t kClassPhantomPlob = 0x40;
  // The push's components per unit of push: cos 45 degrees.
  static constexpr float kPushFactor = 0.70710677f;
  // The ball starts this much above the aim point.
  static constexpr float kStartRaise = 0.5f;
  static constexpr float kFlightScale = 0.5f;
  // Sounds of the misc bank: the impact and the launch.
  static constexpr uint32_t kImpactSound = 34;
  static constexpr uint32_t kLaunchSound = 35;

  DragonBallRound();
  ~DragonBallRound() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  // The projectile's, then the ball at half size.
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  // ---- Round slots ---------------------------------------------------------
  // Raised by kStartRaise; the looping "DballLoop" clip; no countdown.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The push and damage around the ball (into the simulation record in a
  // simulated run); no landscape explosion.
  void Explode() override;

  BaseSound* GetImpactSound() const { return m_pImpactSound.Get(); }

  ZymPtr<BaseSound> m_pImpactSound;
};
