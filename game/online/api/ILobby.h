// ILobby: what the attract screen, the landscape set-up and the scheme
// editor ask of the Steam lobby above them: the lobby named by the
// invitation the program was started by, the lobby the multiplayer menu is to
// join, whether this player sits in a lobby and owns it, its members,
// which of them hold the custom landscape, and the host's and this
// player's notices about that landscape.
//
// Reached through g_Lobby; each method says what a caller gets while
// nothing is registered: no Steam service, so no invitation lobby and no
// lobby.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class ILobby {
 public:
  // The lobby of the Steam invitation the program was started by (whether
  // one was accepted is the network's answer, INetwork). Unregistered: 0.
  virtual uint64_t GetInvitationLobbyID() = 0;
  // The lobby the multiplayer menu joins when it opens (0 none).
  // Unregistered: 0 (set does nothing).
  virtual uint64_t GetPendingLobbyID() = 0;
  virtual void SetPendingLobbyID(uint64_t lobby) = 0;
  // NetSteam::IsInLobby and IsThisMyLobby. Unregistered: not in a lobby,
  // and a lobby would be this player's.
  virtual bool IsInLobby() = 0;
  virtual bool IsThisMyLobby() = 0;
  // The lobby's members, and whether a member holds the custom landscape.
  // Unregistered: no members (so every member holds it).
  virtual uint32_t GetLobbyMemberCount() = 0;
  virtual uint64_t GetLobbyPlayerId(uint32_t index) = 0;
  virtual bool HasAllCustomLandscapeData(uint64_t playerId) = 0;
  // The host's notice that it loaded a custom landscape and this player's
  // notice that it received it. Unregistered: they go nowhere.
  virtual void ServerLoadedCustomLandscape() = 0;
  virtual void ClientReceivedCustomLandscape() = 0;

 protected:
  ~ILobby() = default;
};

extern GameInterfaceSlot<ILobby> g_Lobby;
