// SteamLobbyScreenService: the Steam lobby screen's answer to the game
// lobby's hand-shake (ISteamLobbyScreen): its roster step hands the lobby
// messages over. The program's composition registers Instance() in
// g_SteamLobbyScreen.
#pragma once

#include "online/api/ISteamLobbyScreen.h"

class SteamLobbyScreenService : public ISteamLobbyScreen {
 public:
  static SteamLobbyScreenService& Instance();

  // SteamLobbyScreen::HandOverSession.
  void HandOverSession() override;
};
