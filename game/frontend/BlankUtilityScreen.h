// BlankUtilityScreen: the smallest screen, with its layout file and no
// windows of its own; its root window shows a single blank as its button
// text.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(BlankUtilityScreen);

class BlankUtilityScreen : public BaseScreen {
  ZYM_CLASS_EX(BlankUtilityScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFile = 26;

  BlankUtilityScreen();
  ~BlankUtilityScreen() override;

  // The base initialisation, then button text 0 a single blank and texts 1
  // to 3 empty.
  void Initialize() override;
  // 16, without the base update.
  int32_t LogicUpdate(uint32_t time) override;
  // 0.
  int32_t GraphicUpdate(uint32_t time) override;

  // Pushes the descriptor "BlankUtilityScreen".
  static void ScreenStackPush();
};
