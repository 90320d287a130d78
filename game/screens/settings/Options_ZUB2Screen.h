// Options_ZUB2Screen: the short options menu reached from the pause menu
// and the front end: how to play, audio, video, controls and, outside a
// game, the credits, each opening its screen over this one. A column of
// text buttons as wide as the longest text. The "/OPTIONSMENU" option
// presses the entry it names on the menu's second update, once a run.
#pragma once

#include <cstdint>

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(Options_ZUB2Screen);

class Options_ZUB2Screen : public RuvaBaseScreen {
  ZYM_CLASS_EX(Options_ZUB2Screen, XEntityClass);

 public:
  // Counts the updates before the forced entry is pressed.
  static uint32_t uShortcutCountDown;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t) override { return 0; }

  void OnHelp();
  void OnAudio();
  void OnVideo();
  void OnControls();
  void OnCredits();
  void OnBack();
};
