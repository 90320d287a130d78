// RuvaMultiplayerScreen: the golf multiplayer menu over the "Lobby"
// backdrop: hot seat (the local match set-up), join and host a network
// game (neither leads anywhere yet). Going back plays
// "MultiplayerDeactivate" and pops the menu.
#pragma once

#include <cstdint>

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(RuvaMultiplayerScreen);

class RuvaMultiplayerScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaMultiplayerScreen, XEntityClass);

 public:
  static constexpr const char* kListName = "RuvaMultiplayerSelect";

  RuvaMultiplayerScreen();
  ~RuvaMultiplayerScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnHotseatGame();
  void OnJoinNetGame();
  void OnHostNetGame();
  // Plays the backdrop's deactivation clip and pops the menu.
  void PopScreen();
};
