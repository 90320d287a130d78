// Barrel: the oil drum of the artillery mode, the fourth kind of the crate
// manager's pools. It is never dropped by parachute nor collected; it
// explodes with the barrel tweaks and fire settings.
#pragma once

#include "course/Crate.h"

ZYM_DECLARE_CLASS(Barrel);

class Barrel : public Crate {
  ZYM_CLASS_EX(Barrel, XEntityClass);

 public:
  static constexpr uint32_t kCollisionClass = 16;
  static constexpr float kHalfHeight = 3.2f;

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
};
