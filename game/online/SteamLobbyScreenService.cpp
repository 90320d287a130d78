/*
 * Forwards the session hand-over to SteamLobbyScreen's static method through one stateless
 * instance, built on first use.
 */
#include "online/SteamLobbyScreenService.h"

#include "online/SteamLobbyScreen.h"

SteamLobbyScreenService& SteamLobbyScreenService::Instance() {
  static SteamLobbyScreenService s_service;
  return s_service;
}

void SteamLobbyScreenService::HandOverSession() { SteamLobbyScreen::HandOverSession(); }
