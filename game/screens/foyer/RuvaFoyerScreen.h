// RuvaFoyerScreen: the golf main menu, the root of every screen stack the
// front end rebuilds (after the profile is loaded and after every game).
// One column of five text buttons fitted to their widest label over the
// "Lobby" backdrop: single player, multiplayer, options, leaderboards and
// quit, each with a focus clip of the backdrop. The buttons do nothing for
// the screen's first 10 logic updates (while the left mouse button is not
// held), so the press that brought the player here chooses nothing. Quit
// asks "ConfirmQuit"; Yes asks the game flow to quit. Multiplayer opens the
// multiplayer menu (local or network play). The start-up option
// "/MAINMENU" presses the button of that identifier once, two updates
// after the buttons came alive.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(RuvaFoyerScreen);

class RuvaFoyerScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaFoyerScreen, XEntityClass);

 public:
  static constexpr int32_t kInputCountdown = 10;
  static constexpr uint32_t kNumButtons = 5;
  static constexpr float kButtonTextSize = 18.0f;
  static constexpr const char* kQuitAlert = "ConfirmQuit";
  static constexpr const char* kGridName = "RuvaFoyerSelect";

  // One button: its identifier, text key and the backdrop's focus clip.
  struct Button {
    const char* m_pIdentifier;
    const char* m_pKey;
    const char* m_pFocusAnim;
  };
  static const Button kButtons[kNumButtons];

  // The column of a golf menu's buttons: the width of a label (the key's
  // text at scale 1 in "Font", times the text size; 0 without the font),
  // and the column's width (the widest label, never below 0, plus 25) and
  // centre (170 - (280 - width) / 2, 143).
  static float MeasureLabel(const char* pKey, float textSize);
  static float ColumnWidth(const float* pWidths, uint32_t count);
  static XVector3 ColumnPosition(float width);
  static constexpr float kColumnMargin = 25.0f;
  static constexpr float kColumnHeight = 204.0f;
  static constexpr float kColumnRows = 5.0f;

  RuvaFoyerScreen();
  ~RuvaFoyerScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Buttons (each does nothing while the countdown runs) ---------------
  void OnSinglePlayer();
  void OnMultiplayer();
  void OnOptions();
  void OnLeaderboards();
  void OnQuitGame();

  int32_t GetInputCountdown() const { return m_nInputCountdown; }

  // The updates, once the buttons are alive, before a forced choice
  // ("/MAINMENU") is pressed; class-wide and never reset in a run, so the
  // choice is applied once.
  static uint32_t c_uShortcutCountDown;
  static constexpr uint32_t kShortcutSteps = 2;

 private:
  // Presses the button whose identifier, upper-cased, equals the forced
  // choice, and empties the choice whether or not one matched.
  void ApplyForcedOption();

  int32_t m_nInputCountdown = kInputCountdown;
};
