// PetrolBombRound: the petrol bomb. Thrown with the launch sound, it
// smashes with its impact sound at the first contact and bursts into the
// fires its weapon data gives, silently (no explosion sound), with the
// explosion picture of the side whose turn it is. It skims off flat water
// and always flies as a main round.
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(PetrolBombRound);

class PetrolBombRound : public ProjectileRound {
  ZYM_CLASS_EX(PetrolBombRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 33;
  // "WeaponLaunch_1" and "Petrol_Bomb_Impact" in the "Game" bank.
  static constexpr uint32_t kFlightSound = 29;
  static constexpr uint32_t kImpactSound = 20;

  PetrolBombRound();
  ~PetrolBombRound() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // The impact sound, then the projectile's handling.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // The side's explosion picture, then the projectile's reset as a main
  // round whatever bSub says.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The splash, then a skim when it comes in flat.
  void HitWater() override;
};
