/*
 * Answers each lobby question with a fixed value and ignores each command, so the session can make
 * its usual calls with no service behind them. The answers agree with one another: no lobby means
 * no members, no owner and no waiting packet. Nothing is stored, so what a setter is given cannot
 * be read back later.
 */
#include "steamservice/api/LobbyServiceFallback.h"

bool LobbyServiceFallback::IsInLobby() { return false; }
bool LobbyServiceFallback::HasLostHub() { return false; }
void LobbyServiceFallback::SetLocalBeat(const Beat&) {}
// A default Beat has 0 steps, which readers take as no beat.
ILobbyService::Beat LobbyServiceFallback::GetMemberBeat(uint64_t) { return Beat(); }
bool LobbyServiceFallback::IsThisMyLobby() { return false; }
bool LobbyServiceFallback::AreConnectionsReady() { return false; }
uint32_t LobbyServiceFallback::GetLobbyMemberCount() { return 0; }
uint64_t LobbyServiceFallback::GetLobbyPlayerID(uint32_t) { return kNoId; }
uint64_t LobbyServiceFallback::GetLocalPlayerID() { return kNoId; }
const char* LobbyServiceFallback::GetLocalPlayerName() { return ""; }
const char* LobbyServiceFallback::GetLobbyPlayerName(uint64_t) { return ""; }
uint64_t LobbyServiceFallback::GetLobbyOwnerID() { return kNoId; }
void LobbyServiceFallback::KickPlayer(uint64_t) {}
void LobbyServiceFallback::SendMessage(uint64_t, const void*, uint32_t) {}
bool LobbyServiceFallback::IsDataAvailable(uint64_t) { return false; }
bool LobbyServiceFallback::ReceiveMessage(uint64_t, void*, uint32_t& size) {
  // The buffer is left untouched. A size of 0 with false does not look like a packet too long for
  // the buffer.
  size = 0;
  return false;
}
void LobbyServiceFallback::DropMessage(uint64_t) {}
void LobbyServiceFallback::SetMaxPlayers(uint32_t) {}
void LobbyServiceFallback::SetSchemeMode(int32_t) {}
void LobbyServiceFallback::SetGameMode(int32_t) {}
void LobbyServiceFallback::SetGameStyle(int32_t) {}
void LobbyServiceFallback::SetRank(const char*) {}
void LobbyServiceFallback::SetRankIntValue(int32_t) {}
void LobbyServiceFallback::FindLobby() {}
// No service: every search ends at once without a lobby.
bool LobbyServiceFallback::NoLobbiesAvailable() { return true; }
uint32_t LobbyServiceFallback::GetLobbyCount() { return 0; }
void LobbyServiceFallback::ForceLobbyFound(uint64_t) {}
// The answer is 0 here, unlike the kNoId of the member and owner queries.
uint64_t LobbyServiceFallback::GetChosenLobby() { return 0; }
void LobbyServiceFallback::CreateLobby() {}
// No service: a lobby creation fails.
int32_t LobbyServiceFallback::GetLobbyCreatedState() { return 3; }
int32_t LobbyServiceFallback::GetLobbyEnteredState() { return 0; }
