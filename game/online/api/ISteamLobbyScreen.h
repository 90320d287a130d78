// ISteamLobbyScreen: what the game lobby's hand-shake asks of the Steam
// lobby screen, whose roster step reads the session's lobby messages while
// no game lobby holds them: that a lobby being pushed takes the messages
// over from it.
//
// Reached through g_SteamLobbyScreen; while nothing is registered there is
// no Steam lobby screen whose roster could take the messages.
#pragma once

#include "base/GameInterfaceSlot.h"

class ISteamLobbyScreen {
 public:
  // SteamLobbyScreen::HandOverSession: the roster step leaves the lobby
  // messages to the game lobby from now on. Unregistered: nothing.
  virtual void HandOverSession() = 0;

 protected:
  ~ISteamLobbyScreen() = default;
};

extern GameInterfaceSlot<ISteamLobbyScreen> g_SteamLobbyScreen;
