// What callers of ILobby get while nothing is registered: no Steam service,
// so no invitation, no lobby and no members. Tests derive their fakes from
// it.
#pragma once

#include "online/api/ILobby.h"

class LobbyFallback : public ILobby {
 public:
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
};
