/*
 * Gives g_Lobby a default that keeps no state: a pending lobby set here is dropped and reads back
 * as 0.
 */
#include "online/api/LobbyFallback.h"

namespace {
LobbyFallback l_theLobbyFallback;
}  // namespace

GameInterfaceSlot<ILobby> g_Lobby("ILobby", l_theLobbyFallback);

uint64_t LobbyFallback::GetInvitationLobbyID() { return 0; }
uint64_t LobbyFallback::GetPendingLobbyID() { return 0; }
void LobbyFallback::SetPendingLobbyID(uint64_t) {}
bool LobbyFallback::IsInLobby() { return false; }
// True although IsInLobby is false, so ownership alone does not show that a lobby exists.
bool LobbyFallback::IsThisMyLobby() { return true; }
uint32_t LobbyFallback::GetLobbyMemberCount() { return 0; }
uint64_t LobbyFallback::GetLobbyPlayerId(uint32_t) { return 0; }
bool LobbyFallback::HasAllCustomLandscapeData(uint64_t) { return true; }
void LobbyFallback::ServerLoadedCustomLandscape() {}
void LobbyFallback::ClientReceivedCustomLandscape() {}
