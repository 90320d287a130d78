// CrateUtility: the utility crate (its contents a utility id), one kind of the crate manager's pools.
#pragma once

#include "course/Crate.h"

ZYM_DECLARE_CLASS(CrateUtility);

class CrateUtility : public Crate {
  ZYM_CLASS_EX(CrateUtility, XEntityClass);

 public:
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
};
