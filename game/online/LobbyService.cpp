/*
 * Passes lobby questions on to the Steam service, which is looked up anew rather than stored
 * because it may be absent. The pending lobby is the one value kept here; it works without Steam
 * too and is 0 until one is set.
 */
#include "online/LobbyService.h"

#include "steamservice/NetSteam.h"

LobbyService& LobbyService::Instance() {
  static LobbyService s_service;
  return s_service;
}

uint64_t LobbyService::GetInvitationLobbyID() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam ? pSteam->GetInvitationLobbyID() : 0;
}

uint64_t LobbyService::GetPendingLobbyID() { return m_uPendingLobby; }

void LobbyService::SetPendingLobbyID(uint64_t lobby) { m_uPendingLobby = lobby; }

bool LobbyService::IsInLobby() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam && pSteam->IsInLobby();
}

// Without Steam the player counts as the lobby's owner, although IsInLobby answers false.
bool LobbyService::IsThisMyLobby() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return !pSteam || pSteam->IsThisMyLobby();
}

uint32_t LobbyService::GetLobbyMemberCount() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam ? pSteam->GetLobbyMemberCount() : 0;
}

uint64_t LobbyService::GetLobbyPlayerId(uint32_t index) {
  NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam ? pSteam->GetLobbyPlayerID(index) : 0;
}

// Answers true without Steam, so a caller that waits for the landscape data is not held up.
bool LobbyService::HasAllCustomLandscapeData(uint64_t playerId) {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return !pSteam || pSteam->HasAllCustomLandscapeData(playerId);
}

void LobbyService::ServerLoadedCustomLandscape() {
  if (NetSteam* pSteam = NetSteam::PeekInstance()) pSteam->ServerLoadedCustomlandscape();
}

void LobbyService::ClientReceivedCustomLandscape() {
  if (NetSteam* pSteam = NetSteam::PeekInstance()) pSteam->ClientReceivedCustomlandscape();
}
