// The message types of the connection between a client and the hub. Every
// message is a type byte and its fields (SteamWireWriter, SteamWireReader);
// the fields of each are listed beside it. A client never names itself: the
// hub stamps every sender from the connection the message came on.
#pragma once

#include <cstdint>

namespace SteamMsg {
// Client to hub.
constexpr uint8_t kHello = 1;              // str name
constexpr uint8_t kCreateLobby = 2;        // u64 call, i32 type, i32 max members
constexpr uint8_t kJoinLobby = 3;          // u64 call, u64 lobby
constexpr uint8_t kLeaveLobby = 4;         // u64 lobby
constexpr uint8_t kSetLobbyData = 5;       // u64 lobby, str key, str value
constexpr uint8_t kDeleteLobbyData = 6;    // u64 lobby, str key
constexpr uint8_t kSetMemberLimit = 7;     // u64 lobby, i32 limit
constexpr uint8_t kSendChat = 8;           // u64 lobby, bytes
constexpr uint8_t kRequestLobbyList = 9;   // u64 call, u32 n, n x (u8 kind, str key, str text, i32 value, i32 cmp)
constexpr uint8_t kRequestLobbyData = 10;  // u64 lobby
constexpr uint8_t kInvite = 11;            // u64 lobby, u64 user
constexpr uint8_t kSendPacket = 12;        // u64 to, i32 channel, bytes
constexpr uint8_t kAcceptSession = 13;     // u64 user
constexpr uint8_t kCloseSession = 14;      // u64 user
constexpr uint8_t kJoinRequest = 15;       // u64 user, u64 lobby: an overlay join request for user
constexpr uint8_t kSetClock = 16;          // u32 seconds (only where the hub allows it)
constexpr uint8_t kRequestStats = 17;      // u64 call
constexpr uint8_t kStoreStats = 18;        // u64 call, u32 n, n x (str, i32), u32 m, m x (str, u8)
constexpr uint8_t kFindLeaderboard = 19;   // u64 call, str name, i32 sort, i32 display, u8 create
constexpr uint8_t kUploadScore = 20;       // u64 call, u64 board, i32 method, i32 score
constexpr uint8_t kDownloadEntries = 21;   // u64 call, u64 board, i32 request, i32 start, i32 end
constexpr uint8_t kResetStats = 22;        // u8 achievements too
constexpr uint8_t kRequestIcon = 23;       // str achievement name
// Lockstep (only where the hub allows it): the user named must be the
// sender. A stepping client reports every logic step it has run (numbered
// from 1 after its join) and runs at most its window of steps past the
// last go the hub sent it. An idle client has nothing to do until another
// client acts: the hub lets no round past in which every client is idle.
constexpr uint8_t kStepJoin = 24;   // u64 user, u32 window (1 to SteamLimits::kMaxStepWindow)
constexpr uint8_t kStepDone = 25;   // u64 user, u32 step
constexpr uint8_t kStepLeave = 26;  // u64 user
constexpr uint8_t kStepIdle = 27;   // u64 user, u8 idle (0 or 1)
// Another user's statistics, as a member of a lobby reads them.
constexpr uint8_t kRequestUserStats = 28;  // u64 call, u64 user

// Hub to client.
constexpr uint8_t kWelcome = 101;         // u64 id, u32 server time, str name
constexpr uint8_t kRefused = 102;         // str reason
constexpr uint8_t kFriend = 103;          // u64 id, str name, i32 state, u64 lobby
constexpr uint8_t kLobby = 104;           // u64 lobby, i32 type, i32 limit, u64 owner, members, data
constexpr uint8_t kLobbyCreated = 105;    // u64 call, i32 result, u64 lobby
constexpr uint8_t kLobbyEnter = 106;      // u64 call, u64 lobby, u32 response
constexpr uint8_t kChatUpdate = 107;      // u64 lobby, u64 changed, u64 making, u32 flags
constexpr uint8_t kDataUpdate = 108;      // u64 lobby, u64 member, u8 success
constexpr uint8_t kChatMsg = 109;         // u64 lobby, u64 sender, u32 chat id, bytes
constexpr uint8_t kLobbyList = 110;       // u64 call, u32 n, n x u64
constexpr uint8_t kLobbyInvite = 111;     // u64 from, u64 lobby, u64 game
constexpr uint8_t kPacket = 112;          // u64 from, i32 channel, bytes
constexpr uint8_t kSessionRequest = 113;  // u64 from
constexpr uint8_t kSessionState = 114;    // u64 user, u8 active
constexpr uint8_t kJoinRequested = 115;   // u64 lobby, u64 friend
constexpr uint8_t kClock = 116;           // u32 seconds
constexpr uint8_t kStats =
    117;  // u64 call, i32 result, u32 n, n x (str, i32), u32 m, m x (str, u8, str display, str desc)
constexpr uint8_t kStatsStored = 118;       // u64 call, i32 result
constexpr uint8_t kLeaderboardFound = 119;  // u64 call, u64 board, str name, i32 count
constexpr uint8_t kScoreUploaded =
    120;                           // u64 call, u8 success, u64 board, i32 score, u8 changed, i32 new rank, i32 old rank
constexpr uint8_t kEntries = 121;  // u64 call, u64 board, i32 count, u32 n, n x (u64 user, i32 rank, i32 score)
constexpr uint8_t kIcon = 122;     // str achievement name, u8 known
// Whether the client steps with the others (the answer to a join, refused
// or taken, and to a leave), and the window it steps in.
constexpr uint8_t kStepping = 123;  // u8 stepping, u32 window
// The client's steps up to the one named may have run: every stepping
// member has reported them. Numbered from 1 after its join, one more each.
constexpr uint8_t kStepGo = 124;  // u32 step
// The answer to kRequestUserStats: the user's statistics (none when the
// hub does not know the user).
constexpr uint8_t kUserStats = 125;  // u64 call, u64 user, i32 result, u32 n, n x (str, i32)

// Kinds of lobby search filter.
constexpr uint8_t kFilterString = 1;
constexpr uint8_t kFilterNumber = 2;
constexpr uint8_t kFilterNear = 3;
constexpr uint8_t kFilterSlots = 4;
constexpr uint8_t kFilterDistance = 5;
constexpr uint8_t kFilterCount = 6;
}  // namespace SteamMsg
