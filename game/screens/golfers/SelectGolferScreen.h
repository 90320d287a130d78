// SelectGolferScreen: a golf menu page showing the single-player
// background and title only; it takes no input.
#pragma once

#include <cstdint>

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(SelectGolferScreen);

class SelectGolferScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(SelectGolferScreen, XEntityClass);

 public:
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
};
