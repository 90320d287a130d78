/*
 * Starts networked play by binding WiFiGame to the session port first, then telling it to enter
 * play.
 */
#include "match/MatchStartService.h"

#include "match/WiFiGameMachine.h"
#include "match/WiFiGameSessionPort.h"

MatchStartService& MatchStartService::Instance() {
  static MatchStartService s_service;
  return s_service;
}

void MatchStartService::EnterPlay() {
  WiFiGame::Bind(nullptr, &WiFiGameSessionPort::Instance());
  WiFiGame::EnterPlay();
}
