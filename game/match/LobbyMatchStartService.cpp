/*
 * Hands WiFiGame the session port's shared instance, with null as the other argument, and only
 * then enters play.
 */
#include "match/LobbyMatchStartService.h"

#include "match/WiFiGameMachine.h"
#include "match/WiFiGameSessionPort.h"

LobbyMatchStartService& LobbyMatchStartService::Instance() {
  static LobbyMatchStartService s_service;
  return s_service;
}

void LobbyMatchStartService::EnterPlay() {
  WiFiGame::Bind(nullptr, &WiFiGameSessionPort::Instance());
  WiFiGame::EnterPlay();
}
