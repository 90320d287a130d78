// ILobbyService: what the session asks of the online lobby service built
// above the network layer: whether the local user sits in a lobby and
// hosts it, its members, kicking one, and the peer-to-peer packets to and
// from each member. Reached through g_LobbyService; while nothing is
// registered the fallback answers as a machine that is in no lobby.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class ILobbyService {
 public:
  virtual ~ILobbyService() = default;

  // The identifier that stands for "no member".
  static constexpr uint64_t kNoId = ~0ull;

  virtual bool IsInLobby() = 0;
  // The connection to the online service was lost: every lobby, search and
  // session over it is gone, and the network layer's sessions with it.
  virtual bool HasLostHub() = 0;
  virtual bool IsThisMyLobby() = 0;
  virtual bool AreConnectionsReady() = 0;
  virtual uint32_t GetLobbyMemberCount() = 0;
  // kNoId for an index past the members.
  virtual uint64_t GetLobbyPlayerID(uint32_t index) = 0;
  virtual uint64_t GetLocalPlayerID() = 0;
  // The local user's name and a lobby member's (never null; "" when
  // unknown). The session names the members' gamers with them.
  virtual const char* GetLocalPlayerName() = 0;
  virtual const char* GetLobbyPlayerName(uint64_t member) = 0;
  // The member that owns (started) the lobby; kNoId outside a lobby.
  virtual uint64_t GetLobbyOwnerID() = 0;
  virtual void KickPlayer(uint64_t member) = 0;
  virtual void SendMessage(uint64_t member, const void* pData, uint32_t size) = 0;
  // Whether a packet from the member waits to be read.
  virtual bool IsDataAvailable(uint64_t member) = 0;
  // Reads the member's next packet into the buffer of `size` bytes; false
  // with `size` set to the packet's length when it does not fit.
  virtual bool ReceiveMessage(uint64_t member, void* pBuffer, uint32_t& size) = 0;
  // Throws the member's next packet away unread.
  virtual void DropMessage(uint64_t member) = 0;
  // A progress beat: where a member's match stands (its state and the
  // number of turn-end checks it has judged) and how far its game has run
  // (a count that grows with the steps of its game clock; 0: no beat).
  // The service carries it and keeps it as it came; what it shows is for
  // the match to judge.
  struct Beat {
    uint32_t m_steps = 0;
    uint32_t m_checks = 0;
    uint8_t m_state = 0;
  };
  // This machine's beat, told to every other member about once a second
  // while in a lobby (steps 0: none is told), and the last beat taken from
  // a member (steps 0: none).
  virtual void SetLocalBeat(const Beat& beat) = 0;
  virtual Beat GetMemberBeat(uint64_t member) = 0;

  // The settings the next lobby search filters on or the next created
  // lobby carries.
  virtual void SetMaxPlayers(uint32_t count) = 0;
  virtual void SetSchemeMode(int32_t mode) = 0;
  virtual void SetGameMode(int32_t mode) = 0;
  virtual void SetGameStyle(int32_t style) = 0;
  virtual void SetRank(const char* pText) = 0;
  virtual void SetRankIntValue(int32_t value) = 0;
  // Starts a lobby search; the search has ended without a lobby; the
  // number of lobbies found.
  virtual void FindLobby() = 0;
  virtual bool NoLobbiesAvailable() = 0;
  virtual uint32_t GetLobbyCount() = 0;
  // Takes the lobby as the search's result, to be joined.
  virtual void ForceLobbyFound(uint64_t lobby) = 0;
  // The lobby the online set-up chose for a private match.
  virtual uint64_t GetChosenLobby() = 0;
  // Starts creating a lobby that this machine hosts.
  virtual void CreateLobby() = 0;
  // What became of the last lobby creation: 0 none asked, 1 waiting,
  // 2 created, 3 failed; and of entering it: 0 none or failed, 1 waiting,
  // 2 entered.
  virtual int32_t GetLobbyCreatedState() = 0;
  virtual int32_t GetLobbyEnteredState() = 0;
};

extern GameInterfaceSlot<ILobbyService> g_LobbyService;
