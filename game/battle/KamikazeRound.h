// KamikazeRound: the invisible carrier of the kamikaze attack (weapon 17):
// the current creature launches itself in the aimed direction and rides
// along. The round ignores collisions and impulses, bores a tunnel of
// three overlapping holes a step through the land along its path, throws
// and hurts every idle creature and other body it passes, lets the
// attacker collect the crates on the way, and when its fuse expires it
// ends the creature's kamikaze sequence and explodes. The weapon manager
// keeps one; its snapshot is ProjectileRound's.
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(KamikazeRound);

class KamikazeRound : public ProjectileRound {
  ZYM_CLASS_EX(KamikazeRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 17;
  // The classes the round passes through: all but the landscape's ray
  // bit and the two the round base leaves out.
  static constexpr uint32_t kIgnoredClasses = 0x3FF9FFF;
  static constexpr uint32_t kClassPlob = 0x2;
  static constexpr uint32_t kClassCrate = 0x8;
  // The push goes up at 70 degrees: its cosine and sine.
  static constexpr float kPushCos = 0.34202015f;
  static constexpr float kPushSin = 0.9396926f;
  // The launch sound of the misc bank.
  static constexpr uint32_t kLaunchSound = 40;

  KamikazeRound();
  ~KamikazeRound() override;

  // ---- Task operations -------------------------------------------------
  // The projectile's step, then, in play, the tunnel and the hits; returns
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // Ignored: the attack neither bounces nor explodes on impact.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // Ignored: nothing deflects the attack.
  void ApplyImpulse(const XVector3& impulse) override;

  // ---- Round slots ---------------------------------------------------------
  // The projectile's reset, collisions off, and the current creature's
  // kamikaze sequence started.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The current creature's sequence ends (its health counts as damage in a
  // simulation); then the round's explosion.
  void Explode() override;
};
