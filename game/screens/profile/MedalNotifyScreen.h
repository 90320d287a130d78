// MedalNotifyScreen: checks the current profile for newly earned medals,
// records them in the profile (and, for a signed-in gamer, in the public
// profile, uploaded under a notice) and lists the medals awarded. Continue
// saves the profile, and the save closes the screen. Made by its class.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(MedalNotifyScreen);

class MedalNotifyScreen : public BaseScreen {
  ZYM_CLASS_EX(MedalNotifyScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 107;
  static constexpr uint32_t kNumMedals = 12;
  static constexpr uint32_t kFirstNetworkMedal = 6;
  static constexpr const char* kUploadAlert = "mnsu";

  // The check has run and no Continue was pressed since: a new screen shows
  // the same medals without checking again.
  static bool c_bSessionOpen;
  // The medals the last check awarded, by number.
  static bool c_bMedalsWon[kNumMedals];

  MedalNotifyScreen();
  ~MedalNotifyScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnContinue();

  bool IsUploadPending() const { return m_bUploadPending; }

 private:
  void CheckMedals();

  uint64_t m_uGamer = 0;
  bool m_bUploadPending = false;
};
