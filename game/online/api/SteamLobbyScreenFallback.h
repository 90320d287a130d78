// What the game lobby's hand-shake gets while no Steam lobby screen is
// registered: no roster step to hand the lobby messages over from. Tests
// derive their fakes from it.
#pragma once

#include "online/api/ISteamLobbyScreen.h"

class SteamLobbyScreenFallback : public ISteamLobbyScreen {
 public:
  void HandOverSession() override;

  virtual ~SteamLobbyScreenFallback() = default;
};
