// CrateHealth: the health crate (its amount the health it gives), one kind of the crate manager's pools.
#pragma once

#include "course/Crate.h"

ZYM_DECLARE_CLASS(CrateHealth);

class CrateHealth : public Crate {
  ZYM_CLASS_EX(CrateHealth, XEntityClass);

 public:
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
};
