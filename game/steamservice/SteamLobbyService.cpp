/*
 * Adapts the ILobbyService interface to NetSteam: calls are forwarded to the object Steam() picks
 * at that moment, so nothing about the lobby's members or packets is cached here. The only state
 * is the chosen lobby id and an optional replacement service. A few methods do more than forward:
 * they turn null text into empty text, drop a packet, or preset the lobby states before creation.
 */
#include "steamservice/SteamLobbyService.h"

#include <vector>

#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"

SteamLobbyService& SteamLobbyService::Instance() {
  static SteamLobbyService s_service;
  return s_service;
}

// The service is picked anew on each call, so SetSteam takes effect at once and null returns to
// the program's own. The result is used unchecked, so one of the two has to exist by then.
NetSteam* SteamLobbyService::Steam() const { return m_pSteam ? m_pSteam : NetSteam::GetInstance(); }

bool SteamLobbyService::IsInLobby() { return Steam()->IsInLobby(); }
bool SteamLobbyService::HasLostHub() { return NetSteam::HasLostHub(); }
void SteamLobbyService::SetLocalBeat(const Beat& beat) { Steam()->SetLocalBeat(beat); }
ILobbyService::Beat SteamLobbyService::GetMemberBeat(uint64_t member) { return Steam()->GetMemberBeat(member); }

bool SteamLobbyService::IsThisMyLobby() { return Steam()->IsThisMyLobby(); }

bool SteamLobbyService::AreConnectionsReady() { return Steam()->AreConnectionsReady(); }

uint32_t SteamLobbyService::GetLobbyMemberCount() { return Steam()->GetLobbyMemberCount(); }

uint64_t SteamLobbyService::GetLobbyPlayerID(uint32_t index) { return Steam()->GetLobbyPlayerID(index); }
uint64_t SteamLobbyService::GetLobbyOwnerID() { return Steam()->GetLobbyOwnerID(); }

uint64_t SteamLobbyService::GetLocalPlayerID() { return Steam()->GetLocalPlayerID(); }

const char* SteamLobbyService::GetLocalPlayerName() {
  const char* pName = Steam()->GetLocalPlayerName();
  return pName ? pName : "";
}

const char* SteamLobbyService::GetLobbyPlayerName(uint64_t member) {
  const char* pName = Steam()->GetLobbyPlayerName(member);
  return pName ? pName : "";
}

void SteamLobbyService::KickPlayer(uint64_t member) { Steam()->KickPlayer(member); }

void SteamLobbyService::SendMessage(uint64_t member, const void* pData, uint32_t size) {
  Steam()->SendMessage(member, pData, size);
}

bool SteamLobbyService::IsDataAvailable(uint64_t member) { return Steam()->IsDataAvailable(member); }

bool SteamLobbyService::ReceiveMessage(uint64_t member, void* pBuffer, uint32_t& size) {
  return Steam()->ReceiveMessage(member, pBuffer, size);
}

void SteamLobbyService::DropMessage(uint64_t member) {
  // The service hands a packet out only whole: it is read into a buffer of
  // its own length and let go.
  uint32_t size = 0;
  NetSteam* pSteam = Steam();
  // With no buffer and a size of 0, the first call serves to learn the length: a false return with
  // size 120 means a packet of 120 bytes is waiting. A true return, or a size still 0, leaves
  // nothing to drop.
  if (pSteam->ReceiveMessage(member, nullptr, size) || size == 0) return;
  std::vector<uint8_t> scrap(size);
  pSteam->ReceiveMessage(member, scrap.data(), size);
}

void SteamLobbyService::SetMaxPlayers(uint32_t count) { Steam()->SetMaxPlayers(count); }

// The number is cast as it is, so mode has to be a value of the enum; the same holds for the next
// two setters.
void SteamLobbyService::SetSchemeMode(int32_t mode) { Steam()->SetSchemeMode(NetSteam::SchemeModeEnum(mode)); }

void SteamLobbyService::SetGameMode(int32_t mode) { Steam()->SetGameMode(NetSteam::GameModeEnum(mode)); }

void SteamLobbyService::SetGameStyle(int32_t style) { Steam()->SetGameStyle(NetSteam::GameStyleEnum(style)); }

void SteamLobbyService::SetRank(const char* pText) { Steam()->SetRank(pText ? pText : ""); }

void SteamLobbyService::SetRankIntValue(int32_t value) { Steam()->SetRankIntValue(value); }

void SteamLobbyService::FindLobby() { Steam()->FindLobby(); }

bool SteamLobbyService::NoLobbiesAvailable() { return Steam()->NoLobbiesAvailable(); }

uint32_t SteamLobbyService::GetLobbyCount() { return Steam()->GetLobbyCount(); }

void SteamLobbyService::ForceLobbyFound(uint64_t lobby) { Steam()->ForceLobbyFound(lobby); }

uint64_t SteamLobbyService::GetChosenLobby() { return m_chosenLobby; }

void SteamLobbyService::CreateLobby() {
  NetSteam* pSteam = Steam();
  // Both states are set before StartLobby, so that whatever the start writes to them is not
  // overwritten here.
  pSteam->GetImpl()->m_lobbyCreated = 1;
  pSteam->GetImpl()->m_lobbyEntered = 1;
  pSteam->StartLobby(false);
}

int32_t SteamLobbyService::GetLobbyCreatedState() { return Steam()->GetImpl()->m_lobbyCreated; }

int32_t SteamLobbyService::GetLobbyEnteredState() { return Steam()->GetImpl()->m_lobbyEntered; }
