/*
 * Binds the game session port to WiFiGame before entering play, so that the match starts with it
 * in place.
 */
#include "online/LobbyMatchStartService.h"

#include "online/WiFiGame.h"
#include "online/WiFiGameSessionPort.h"

LobbyMatchStartService& LobbyMatchStartService::Instance() {
  static LobbyMatchStartService s_service;
  return s_service;
}

void LobbyMatchStartService::EnterPlay() {
  WiFiGame::Bind(nullptr, &WiFiGameSessionPort::Instance());
  WiFiGame::EnterPlay();
}
