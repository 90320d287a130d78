// RuvaOptionsScreen: the golf options menu. One column of buttons, as wide
// as the widest label, opens the video, audio and controls settings, how to
// play and the credits; Down past the last moves to the back button.
#pragma once

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(RuvaOptionsScreen);

class RuvaOptionsScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaOptionsScreen, XEntityClass);

 public:
  RuvaOptionsScreen();
  ~RuvaOptionsScreen() override;

  // Pushes the descriptor "RuvaOptionsScreen".
  static void ScreenStackPush();
  // The column's width for the labels' widest translation: that plus 25.
  static float ColumnWidth();

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnVideo();
  void OnAudio();
  void OnControls();
  void OnHowToPlay();
  void OnCredits();
};
