// CustomiseScreen: the customise menu: manage teams, manage schemes and
// the landscape editor. The start-up option "/CUSTOMISEMENU" chooses one of
// its entries by identifier on the second update.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(CustomiseScreen);

class CustomiseScreen : public BaseScreen {
  ZYM_CLASS_EX(CustomiseScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 63;
  // Updates left before the start-up option's entry is chosen.
  static uint32_t uShortcutCountDown;

  CustomiseScreen();
  ~CustomiseScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void TeamEditor();
  void SchemeEditor();
  // The landscape editor is not part of this game: nothing happens.
  void LandscapeEditor();
  void Back();
};
