// WarZoneMainMenuScreen: the menu of the war-zone mode: the single-player
// missions through the team choice, a live two-player match after the
// online sign-in, the how-to-play pages and the rewards. While it is idle it
// serves the war-zone rewards: an open rewards pop-up takes its answer, and
// otherwise the rewards are checked for new completions.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(WarZoneMainMenuScreen);

class WarZoneMainMenuScreen : public BaseScreen {
  ZYM_CLASS_EX(WarZoneMainMenuScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 54;
  static constexpr float kTextSize = 15.0f;
  static constexpr uint32_t kWarZoneTheme = 5;
  static constexpr uint32_t kThemeResources = 247;

  WarZoneMainMenuScreen();
  ~WarZoneMainMenuScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnSinglePlayerGame();
  void OnOnlineGame();
  void OnHelp();
  void OnRewards();
  // The step run while the sign-in is awaited.
  void WaitForConnection();

  bool IsWaitingForSignIn() const { return m_pStep != nullptr; }
  ListBox* GetList() const { return m_pList; }

 private:
  void (WarZoneMainMenuScreen::*m_pStep)() = nullptr;
  ListBox* m_pList = nullptr;
};
