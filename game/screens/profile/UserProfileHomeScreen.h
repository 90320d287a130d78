// UserProfileHomeScreen: the pause menu shown over a running golf game. The
// game flow pushes it when the player's pause request is granted in play.
// Its descriptor pauses the game (not in a networked match), turns the HUD
// off, blurs the scene and counts one overlay of the game flow, and undoes
// exactly that when it leaves the stack; the screen itself is only the
// list of entries: resume, the practice range's tools, restart, options
// and quit, and is built again whenever a screen over it (the options menu
// or a prompt) goes.
#pragma once

#include <cstdint>

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(UserProfileHomeScreen);

class UserProfileHomeScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(UserProfileHomeScreen, XEntityClass);

 public:
  static constexpr uint32_t kMaxEntries = 8;
  static constexpr uint32_t kBlurSlot = 2;
  static constexpr uint32_t kBlurScene = 17;
  static constexpr uint32_t kPracticeRangeMode = 7;
  static constexpr uint32_t kTutorialMode = 6;

  // True from the push until the descriptor is destroyed.
  static bool g_lock;
  // A quit waits for the profile save to finish.
  static bool g_exit_after_save;

  static void ScreenStackPush();
  static bool IsOnScreen() { return g_lock; }

  // ---- Task operations ---------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Entries -----------------------------------------------------------
  void OnCancel();
  void AddTargets();
  void AddDummies();
  void AdjustWind();
  void AdjustWater();
  void OnRestart();
  void OnOptions();
  void OnQuit();
  // The prompts' answers and the last step of quitting. They act on the
  // game alone: the prompt's screen has replaced the menu by the time they
  // run, so they are bound to no screen.
  static void DoRestart();
  static void DoQuit1();
  static void DoQuit2();

  // Builds the entry list for the game as it stands.
  void Populate();
  // The width of a column of text buttons showing these keys: the widest
  // text in "Font" times 18, plus 25.
  static float MeasureColumn(const char* const* pKeys, uint32_t count);
};
