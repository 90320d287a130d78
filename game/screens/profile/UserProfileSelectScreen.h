// UserProfileSelectScreen: the invisible screen that decides which stored
// profile becomes the current one once the profile file has been read,
// before the player reaches the golf foyer. It orders the stored profiles
// (those from another data source first, then the first guest, then by
// title), picks the first, or the one "/PROFILE" names on its second
// update, makes it current, takes its back-up copy and pops itself. While
// the first-run wizard runs it makes no choice of its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/BaseScreen.h"

class UserProfileData;

ZYM_DECLARE_CLASS(UserProfileSelectScreen);

class UserProfileSelectScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileSelectScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumSlots = 5;
  static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
  static constexpr uint32_t kShortcutSteps = 2;
  // The wizard states in which a new profile choice moves it on.
  static constexpr uint32_t kWizardStates[] = {15, 17, 19};
  static constexpr const char* kAlert = "upss";

  // True until the first Initialize of the run.
  static bool c_bRunIntroWiz;
  // Counts the updates of the "/PROFILE" shortcut; it fires at 0.
  static uint32_t c_uShortcutCountDown;

  UserProfileSelectScreen();
  // Switches the storage's automatic saving to the current profile's
  // setting.
  ~UserProfileSelectScreen() override;

  static void ScreenStackPush();

  // The sort key of a profile: its title's name, or that name's localised
  // text when the title is translatable; empty without a title.
  static XString SortKey(const UserProfileData* pProfile);
  // The profiles in the screen's order: by sort key (byte order, equal
  // keys kept in order), then those with a data source moved to the front,
  // then the first guest of the rest first among the rest.
  static void Order(std::vector<UserProfileData*>& profiles);

  // ---- Task operations ---------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;

  // Chooses the slot whose digit ("0" to "4") the text begins with; nothing
  // while a choice is pending or for any other text.
  void OnSelect(const char* pSlot);
  // Completes the pending choice and pops the screen.
  void Update_Okay_Select();

  // ---- State read by tests -----------------------------------------------
  UserProfileData* GetSlot(uint32_t slot) const { return slot < kNumSlots ? m_aSlots[slot] : nullptr; }
  uint32_t GetSelected() const { return m_uSelected; }
  bool IsChoicePending() const { return m_bPending; }
  bool HasChosenByItself() const { return m_bAutoChosen; }

 private:
  std::array<UserProfileData*, kNumSlots> m_aSlots = {};
  uint32_t m_uSelected = 0;
  bool m_bPending = false;
  bool m_bAutoChosen = false;
};
