// IntroWizPostTutorialScreen: a screen whose only work is to move the
// first-run wizard on when it starts. Made by its class.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(IntroWizPostTutorialScreen);

class IntroWizPostTutorialScreen : public BaseScreen {
  ZYM_CLASS_EX(IntroWizPostTutorialScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 60;

  IntroWizPostTutorialScreen();
  ~IntroWizPostTutorialScreen() override;

  void Initialize() override;
};
