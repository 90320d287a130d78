// The callback records the layer delivers inside SteamAPI_RunCallbacks, each
// with its callback number. Steam ids are 64-bit numbers.
#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

// An overlay join request: the user chose to join a friend's lobby.
struct GameLobbyJoinRequested_t {
  static constexpr int k_iCallback = 333;
  uint64_t m_steamIDLobby;
  uint64_t m_steamIDFriend;
};

// A friend invited the user into a lobby.
struct LobbyInvite_t {
  static constexpr int k_iCallback = 503;
  uint64_t m_ulSteamIDUser;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulGameID;
};

// The answer to entering a lobby (creating one enters it too).
struct LobbyEnter_t {
  static constexpr int k_iCallback = 504;
  uint64_t m_ulSteamIDLobby;
  uint32_t m_rgfChatPermissions;
  bool m_bLocked;
  uint32_t m_EChatRoomEnterResponse;
};

// A lobby's data changed or arrived (member equals lobby), or a member's.
struct LobbyDataUpdate_t {
  static constexpr int k_iCallback = 505;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulSteamIDMember;
  uint8_t m_bSuccess;
};

// A member entered, left, dropped or was removed.
struct LobbyChatUpdate_t {
  static constexpr int k_iCallback = 506;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulSteamIDUserChanged;
  uint64_t m_ulSteamIDMakingChange;
  uint32_t m_rgfChatMemberStateChange;
};

// A lobby chat line arrived; GetLobbyChatEntry reads it.
struct LobbyChatMsg_t {
  static constexpr int k_iCallback = 507;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulSteamIDUser;
  uint8_t m_eChatEntryType;
  uint32_t m_iChatID;
};

// A game server was attached to a lobby (our hub runs no game servers).
struct LobbyGameCreated_t {
  static constexpr int k_iCallback = 509;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulSteamIDGameServer;
  uint32_t m_unIP;
  uint16_t m_usPort;
};

// A lobby search finished; GetLobbyByIndex reads its result.
struct LobbyMatchList_t {
  static constexpr int k_iCallback = 510;
  uint32_t m_nLobbiesMatching;
};

// A lobby was created (or not: lobby 0).
struct LobbyCreated_t {
  static constexpr int k_iCallback = 513;
  EResult m_eResult;
  uint64_t m_ulSteamIDLobby;
};

// The user's statistics and achievements arrived.
struct UserStatsReceived_t {
  static constexpr int k_iCallback = 1101;
  uint64_t m_nGameID;
  EResult m_eResult;
  uint64_t m_steamIDUser;
};

// Statistics were stored.
struct UserStatsStored_t {
  static constexpr int k_iCallback = 1102;
  uint64_t m_nGameID;
  EResult m_eResult;
};

// An achievement was stored.
struct UserAchievementStored_t {
  static constexpr int k_iCallback = 1103;
  uint64_t m_nGameID;
  bool m_bGroupAchievement;
  char m_rgchAchievementName[128];
  uint32_t m_nCurProgress;
  uint32_t m_nMaxProgress;
};

// A leaderboard was found or created.
struct LeaderboardFindResult_t {
  static constexpr int k_iCallback = 1104;
  SteamLeaderboard_t m_hSteamLeaderboard;
  uint8_t m_bLeaderboardFound;
};

// Leaderboard rows arrived; GetDownloadedLeaderboardEntry reads them.
struct LeaderboardScoresDownloaded_t {
  static constexpr int k_iCallback = 1105;
  SteamLeaderboard_t m_hSteamLeaderboard;
  SteamLeaderboardEntries_t m_hSteamLeaderboardEntries;
  int32_t m_cEntryCount;
};

// A score upload finished.
struct LeaderboardScoreUploaded_t {
  static constexpr int k_iCallback = 1106;
  uint8_t m_bSuccess;
  SteamLeaderboard_t m_hSteamLeaderboard;
  int32_t m_nScore;
  uint8_t m_bScoreChanged;
  int32_t m_nGlobalRankNew;
  int32_t m_nGlobalRankPrevious;
};

// A socket changed state (the layer opens no sockets, so none is raised).
struct SocketStatusCallback_t {
  static constexpr int k_iCallback = 1201;
  SNetSocket_t m_hSocket;
  SNetSocket_t m_hListenSocket;
  uint64_t m_steamIDRemote;
  int32_t m_eSNetSocketState;
};

// A user without a session sent a packet; it waits until accepted.
struct P2PSessionRequest_t {
  static constexpr int k_iCallback = 1202;
  uint64_t m_steamIDRemote;
};
