// ShopScreen: the older front end's shop. Its layout holds the shop box
// "Shop", where items are browsed and bought; leaving the shop pops the
// screen and saves the profile.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(ShopScreen);

class ShopScreen : public BaseScreen {
  ZYM_CLASS_EX(ShopScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 62;

  ShopScreen();

  // Pushes the descriptor "Shop".
  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;

  // The shop box's Circle: pops the screen, then saves the profile unless
  // medals are pending on an unchanged profile.
  void Back();
};
