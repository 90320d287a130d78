// NapalmStrikeRound: one bomb of the napalm strike, released with its four
// companions from above the chosen target, with no fuse countdown over it.
// It flies with the bazooka trail, splashes into water without skimming,
// and explodes where it hits into the fires its weapon data gives, with
// the explosion picture of the side in play at the moment of the blast.
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(NapalmStrikeRound);

class NapalmStrikeRound : public ProjectileRound {
  ZYM_CLASS_EX(NapalmStrikeRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 36;

  NapalmStrikeRound();
  ~NapalmStrikeRound() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // The splash only.
  void HitWater() override;
  // The side's explosion picture, then the round's explosion (and fires).
  void Explode() override;
};
