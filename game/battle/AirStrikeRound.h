// AirStrikeRound: one bomb of the air strike, released with its four
// companions from above the chosen target. It flies with the bazooka trail
// and explodes where it hits, with the explosion picture of the side whose
// turn it is. Its reset leaves the projectile flags alone.
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(AirStrikeRound);

class AirStrikeRound : public ProjectileRound {
  ZYM_CLASS_EX(AirStrikeRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 6;

  AirStrikeRound();
  ~AirStrikeRound() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // The round's reset (the projectile flags kept), then the side's
  // explosion picture.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
};
