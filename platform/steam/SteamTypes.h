// The value types, enumerations and fixed limits of our Steam layer: the
// names the game's Steam code calls with, and the caps the layer and the hub
// keep on everything that crosses the connection.
#pragma once

#include <cstdint>

typedef uint64_t SteamAPICall_t;
typedef uint64_t SteamLeaderboard_t;
typedef uint64_t SteamLeaderboardEntries_t;
typedef uint32_t SNetSocket_t;
typedef uint32_t AppId_t;

constexpr SteamAPICall_t k_uAPICallInvalid = 0;
// The application id every client of this layer reports.
constexpr AppId_t kSteamAppId = 480;

enum EResult : int32_t {
  k_EResultOK = 1,
  k_EResultFail = 2,
  k_EResultNoConnection = 3,
  k_EResultInvalidParam = 8,
  k_EResultAccessDenied = 15,
  k_EResultLimitExceeded = 25,
};

enum ELobbyType : int32_t {
  k_ELobbyTypePrivate = 0,
  k_ELobbyTypeFriendsOnly = 1,
  k_ELobbyTypePublic = 2,
  k_ELobbyTypeInvisible = 3,
};

enum ELobbyComparison : int32_t {
  k_ELobbyComparisonEqualToOrLessThan = -2,
  k_ELobbyComparisonLessThan = -1,
  k_ELobbyComparisonEqual = 0,
  k_ELobbyComparisonGreaterThan = 1,
  k_ELobbyComparisonEqualToOrGreaterThan = 2,
  k_ELobbyComparisonNotEqual = 3,
};

enum ELobbyDistanceFilter : int32_t {
  k_ELobbyDistanceFilterClose = 0,
  k_ELobbyDistanceFilterDefault = 1,
  k_ELobbyDistanceFilterFar = 2,
  k_ELobbyDistanceFilterWorldwide = 3,
};

enum EChatRoomEnterResponse : uint32_t {
  k_EChatRoomEnterResponseSuccess = 1,
  k_EChatRoomEnterResponseDoesntExist = 2,
  k_EChatRoomEnterResponseNotAllowed = 3,
  k_EChatRoomEnterResponseFull = 4,
  k_EChatRoomEnterResponseError = 5,
  k_EChatRoomEnterResponseBanned = 6,
};

enum EChatMemberStateChange : uint32_t {
  k_EChatMemberStateChangeEntered = 0x01,
  k_EChatMemberStateChangeLeft = 0x02,
  k_EChatMemberStateChangeDisconnected = 0x04,
  k_EChatMemberStateChangeKicked = 0x08,
  k_EChatMemberStateChangeBanned = 0x10,
};

enum EChatEntryType : int32_t {
  k_EChatEntryTypeInvalid = 0,
  k_EChatEntryTypeChatMsg = 1,
};

enum EP2PSend : int32_t {
  k_EP2PSendUnreliable = 0,
  k_EP2PSendUnreliableNoDelay = 1,
  k_EP2PSendReliable = 2,
  k_EP2PSendReliableWithBuffering = 3,
};

enum EPersonaState : int32_t {
  k_EPersonaStateOffline = 0,
  k_EPersonaStateOnline = 1,
};

enum EFriendFlags : int32_t {
  k_EFriendFlagImmediate = 0x04,
  k_EFriendFlagAll = 0xFFFF,
};

enum ELeaderboardSortMethod : int32_t {
  k_ELeaderboardSortMethodNone = 0,
  k_ELeaderboardSortMethodAscending = 1,
  k_ELeaderboardSortMethodDescending = 2,
};

enum ELeaderboardDisplayType : int32_t {
  k_ELeaderboardDisplayTypeNone = 0,
  k_ELeaderboardDisplayTypeNumeric = 1,
};

enum ELeaderboardUploadScoreMethod : int32_t {
  k_ELeaderboardUploadScoreMethodNone = 0,
  k_ELeaderboardUploadScoreMethodKeepBest = 1,
  k_ELeaderboardUploadScoreMethodForceUpdate = 2,
};

enum ELeaderboardDataRequest : int32_t {
  k_ELeaderboardDataRequestGlobal = 0,
  k_ELeaderboardDataRequestGlobalAroundUser = 1,
  k_ELeaderboardDataRequestFriends = 2,
};

enum EVoiceResult : int32_t {
  k_EVoiceResultOK = 0,
  k_EVoiceResultNotInitialized = 1,
  k_EVoiceResultNotRecording = 2,
  k_EVoiceResultNoData = 3,
  k_EVoiceResultBufferTooSmall = 4,
  k_EVoiceResultDataCorrupted = 5,
};

enum EP2PSessionError : uint8_t {
  k_EP2PSessionErrorNone = 0,
  k_EP2PSessionErrorNotRunningApp = 1,
  k_EP2PSessionErrorTimeout = 4,
};

// The state of a peer-to-peer session with one user.
struct P2PSessionState_t {
  uint8_t m_bConnectionActive;
  uint8_t m_bConnecting;
  uint8_t m_eP2PSessionError;
  uint8_t m_bUsingRelay;
  int32_t m_nBytesQueuedForSend;
  int32_t m_nPacketsQueuedForSend;
  uint32_t m_nRemoteIP;
  uint16_t m_nRemotePort;
};

// What a friend is playing: the game and the lobby it sits in (0 when none).
struct FriendGameInfo_t {
  uint64_t m_gameID;
  uint32_t m_unGameIP;
  uint16_t m_usGamePort;
  uint16_t m_usQueryPort;
  uint64_t m_steamIDLobby;
};

// One downloaded leaderboard row.
struct LeaderboardEntry_t {
  uint64_t m_steamIDUser;
  int32_t m_nGlobalRank;
  int32_t m_nScore;
  int32_t m_cDetails;
  uint64_t m_hUGC;
};

// Fixed limits of the layer and the hub.
namespace SteamLimits {
constexpr uint32_t kMaxPacket = 1u << 20;           // one peer-to-peer packet
constexpr uint32_t kMaxChat = 4096;                 // one lobby chat line
constexpr uint32_t kMaxLobbyData = 8192;            // keys and values of one lobby
constexpr uint32_t kMaxUndelivered = 16u << 20;     // bytes waiting for one receiver
constexpr uint32_t kMaxKey = 255;                   // one lobby data key
constexpr uint32_t kMaxName = 64;                   // a user name
constexpr uint32_t kMaxLobbyResults = 50;           // lobbies in one search result
constexpr uint32_t kMaxLobbyMembers = 250;          // member limit of a lobby
constexpr uint32_t kMaxFilters = 64;                // filters of one search
constexpr uint32_t kMaxMessage = kMaxPacket + 256;  // one message on the connection
constexpr uint32_t kChatKept = 256;                 // chat entries a client keeps per lobby
constexpr uint32_t kAvatarSide = 64;                // avatars are 64 x 64 RGBA
constexpr uint32_t kMaxStats = 1024;                // statistics or achievements of one user
constexpr uint32_t kMaxStatsUsers = 64;             // other users whose statistics a client keeps
constexpr uint32_t kMaxLeaderboardName = 128;       // a leaderboard's name
constexpr uint32_t kMaxStepWindow = 64;             // steps a stepping client runs past its last go
}  // namespace SteamLimits
