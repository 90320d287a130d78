// BazookaRound: the bazooka's rocket. It flies with the rocket's release
// sound and the bazooka trail, skims off flat water and explodes where it
// first hits, with the explosion picture of the side whose turn it is. Its
// reset leaves the projectile flags alone (it never comes to rest to speak).
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(BazookaRound);

class BazookaRound : public ProjectileRound {
  ZYM_CLASS_EX(BazookaRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 0;
  // "ROCKETRELEASE" in the "Misc" bank.
  static constexpr uint32_t kFlightSound = 10;

  BazookaRound();
  ~BazookaRound() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  // Also lets go of the flight sound.
  void CleanUp() override;
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // The round's reset (the projectile flags kept), then the side's
  // explosion picture.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The splash, then a skim when the rocket comes in flat.
  void HitWater() override;
};
