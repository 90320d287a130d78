// CrateWeapon: the weapon crate (its contents a weapon id), one kind of the crate manager's pools.
#pragma once

#include "course/Crate.h"

ZYM_DECLARE_CLASS(CrateWeapon);

class CrateWeapon : public Crate {
  ZYM_CLASS_EX(CrateWeapon, XEntityClass);

 public:
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
};
