// GasStrikeRound: one canister of the gas strike, released with its four
// companions from above the chosen target. It flies with the bazooka trail,
// explodes in a gas cloud where it hits and poisons every creature within
// its outer damage radius.
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(GasStrikeRound);

class GasStrikeRound : public ProjectileRound {
  ZYM_CLASS_EX(GasStrikeRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 25;
  // Every collision class but the creatures' is left out of the search.
  static constexpr uint32_t kAllButCreatures = ~0x2u;

  GasStrikeRound();
  ~GasStrikeRound() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // The round's explosion, then (not for a simulation copy) the creatures
  // within the outer damage radius are poisoned.
  void Explode() override;
};
