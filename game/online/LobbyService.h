// LobbyService: the Steam lobby as the golf front end's screens see it
// (ILobby): the lobby of the Steam service's accepted invitation, the
// pending lobby the attract screen hands to the multiplayer menu, and the
// Steam service's lobby as the landscape set-up and the scheme editor read
// it: whether one is entered and is this player's, its members, which of
// them hold the custom landscape, and the host's and this player's
// landscape notices. Without the Steam service: no lobby and no members,
// and the notices go nowhere. The program's composition registers
// Instance() in g_Lobby.
#pragma once

#include <cstdint>

#include "online/api/ILobby.h"

class LobbyService : public ILobby {
 public:
  static LobbyService& Instance();

  uint64_t GetInvitationLobbyID() override;
  uint64_t GetPendingLobbyID() override;
  void SetPendingLobbyID(uint64_t lobby) override;
  bool IsInLobby() override;
  bool IsThisMyLobby() override;
  uint32_t GetLobbyMemberCount() override;
  uint64_t GetLobbyPlayerId(uint32_t index) override;
  bool HasAllCustomLandscapeData(uint64_t playerId) override;
  void ServerLoadedCustomLandscape() override;
  void ClientReceivedCustomLandscape() override;

 private:
  uint64_t m_uPendingLobby = 0;
};
