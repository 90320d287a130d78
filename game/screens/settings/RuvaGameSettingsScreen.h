// RuvaGameSettingsScreen: the smaller twin of the golf options menu, a list
// of the video, audio and controls settings with Circle as its only way
// back. Made by class only.
#pragma once

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(RuvaGameSettingsScreen);

class RuvaGameSettingsScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaGameSettingsScreen, XEntityClass);

 public:
  RuvaGameSettingsScreen();
  ~RuvaGameSettingsScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnVideo();
  void OnAudio();
  void OnControls();
};
