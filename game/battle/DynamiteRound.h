// DynamiteRound: the stick of dynamite. It is dropped with its fuse
// hissing, falls through creatures (it does not collide with them or with
// the computer player's phantom), stops dead at every contact with its own
// landing sound, and explodes with the explosion picture of the side whose
// turn it is when its fuse runs out.
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(DynamiteRound);

class DynamiteRound : public ProjectileRound {
  ZYM_CLASS_EX(DynamiteRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 5;
  // "Fuse" (looping) and "PlobLanding" in the "Misc" bank.
  static constexpr uint32_t kFlightSound = 38;
  static constexpr uint32_t kBounceSound = 21;
  // The classes it passes through: creatures and the phantom creature.
  static constexpr uint32_t kPassesThrough = 0x2 | 0x40;

  DynamiteRound();
  ~DynamiteRound() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // Stops the stick, then the projectile's handling.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // The projectile's reset, then no collisions with creatures, the side's
  // explosion picture and the fuse animation.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
};
