// NewMainScreen: the root menu of the older front end: single player, the
// shop, options, what's new and the links page. Every update it also hands
// the player over to the Steam lobby screen once a lobby was joined,
// presses the entry named by "/MAINMENU" (on the second update, once a run)
// and runs the holiday-hat check, which takes expired date-limited hats off
// the profile's own teams and announces a special day once per window.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(NewMainScreen);

class NewMainScreen : public BaseScreen {
  ZYM_CLASS_EX(NewMainScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 20;
  static constexpr uint32_t kMenuMusic = 28;
  static constexpr const char* kSpecialDayBox = "SpecialDayBox";

  // The holiday-hat check's state.
  enum HolidayHatsState : uint32_t {
    kHolidayHats_CheckDue = 0,
    kHolidayHats_RemovedBox = 1,
    kHolidayHats_SpecialDayBox = 2,
    kHolidayHats_Finished = 3,
  };
  static uint32_t c_eHolidayHatsDialogVisible;
  // Updates to wait in a lobby before its screen is pushed.
  static uint32_t g_nHeadingToLobby;
  // Updates before the forced entry is pressed; never reset.
  static uint32_t uShortcutCountDown;

  NewMainScreen();

  // Pushes the descriptor "NewMain".
  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnSinglePlayer();
  void OnShop();
  void OnOptions();
  void OnWhatsNew();
  void OnLinks();

  // One step of the holiday-hat check.
  void CheckHolidayHats();

 private:
  ListBox* FindMenuBox() const;
  // Presses the menu entry whose upper-cased identifier is the forced
  // option; the option is emptied either way.
  void ApplyForcedOption();
  static void ShowSpecialDayBox(const char* pTextKey);
};
