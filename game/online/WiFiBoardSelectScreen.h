// WiFiBoardSelectScreen: the first screen of the statistics boards. It lists
// the six boards a player can look at (all gamers, all clans, the player's
// own clan and the three weekly boards) and pushes the board set-up screen
// for the chosen one; the own-clan item stays disabled without a clan.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(WiFiBoardSelectScreen);

class WiFiBoardSelectScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiBoardSelectScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 48;
  static constexpr const char* kListName = "WiFiBoardSelect";

  WiFiBoardSelectScreen();
  ~WiFiBoardSelectScreen() override;

  // Pushes the descriptor "Board Select".
  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  void OnAllGamers();
  void OnAllClans();
  void OnOwnClan();
  void OnZoffasDrawers();
  void OnValiantFailures();
  void OnHardCases();

 private:
  void Populate();

  ListBox* m_pList = nullptr;
};
