// RuvaShopScreen: the golf menus' shop page: the "Shop" background with
// only a way back. Items are bought in the golfer customisation instead.
#pragma once

#include <cstdint>

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(RuvaShopScreen);

class RuvaShopScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaShopScreen, XEntityClass);

 public:
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
};
