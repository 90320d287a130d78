// NetSteam: the one service through which the game talks to the Steam
// client about lobbies, lobby data and lobby chat, peer-to-peer packets,
// friends, invitations, avatars and voice. It owns the life cycle of the one
// lobby the local user can be in (searching, creating, joining, entering,
// connecting to the other members, leaving) and is polled: the application
// runs the Steam callbacks and then Tick once per frame, on the game thread.
//
// Everything a peer sends (lobby data, lobby-chat lines, packets, voice) is
// checked before use: sizes and ids are bounded, and administration lines
// act only when their sender, as the Steam client reports it, has the right
// to send them.
//
// The public object holds the implementation (NetSteamImpl), the next
// invitation poll time and the last error. The game reaches the singleton
// through GetInstance; tests make objects of their own, one per client.
#pragma once

#include <cstdint>
#include <string>

#include "XBase/XString.h"
#include "steamservice/api/ILobbyService.h"

class NetSteamImpl;

// Steam is usable: set by the application's start-up, cleared by the
// availability guard when an interface is missing.
extern bool g_bSteamEnabled;
// The data files were found modified: no lobby is created, searched or
// joined, invitations are ignored and a lobby the user is in is left.
extern bool g_bFilesHaveBeenModified;
// The search's distance filter (0 close, 1 default, 2 far, 3 worldwide).
extern int32_t g_eDistanceFilter;
// The game's fixed identifier: "0x" and 32 lowercase hexadecimal digits.
extern const char g_gameGUID[];
// Set by the multiplayer menu when it asks for a lobby's data itself; the
// service then reports the data's arrival in the second flag.
extern bool g_bRequestedLobbyDataFromExternalInvite;
extern bool g_bRecievedLobbyDataFromExternalInvite;
constexpr int32_t kBuildNumber = 456;

// The availability guard: the bits of mask name the interfaces needed (1
// friends, 2 matchmaking, 4 networking, 8 user, 0x10 utilities, 0x20 user
// statistics). False with error 5 while Steam is disabled; false with error
// 6, and Steam disabled for the rest of the run, when an interface is
// missing. The error goes to *pLastError when given.
bool CheckSteamApi(uint32_t mask, int32_t* pLastError = nullptr);

class NetSteam {
 public:
  enum LobbyState : int32_t {
    kState_Idle = 0,
    kState_Searching = 1,
    kState_Creating = 2,
    kState_WaitingToEnter = 3,
    kState_InLobby = 4,
    kState_Connecting = 5,
  };
  enum LobbyError : int32_t {
    kError_None = 0,
    kError_MismatchedVersions = 1,
    kError_AccessDenied = 2,
    kError_LobbyFull = 3,
    kError_LobbyNotFound = 4,
    kError_SteamDisabled = 5,
    kError_ApiInaccessible = 6,
    kError_CreationFailed = 7,
  };
  enum SchemeModeEnum : int32_t {
    kScheme_Custom = 0,
    kScheme_Beginner = 1,
    kScheme_Intermediate = 2,
    kScheme_Pro = 3,
    kScheme_FullPlobage = 4,
    kScheme_Racing = 5,
    kScheme_Forts = 6,
    kScheme_Shopper = 7,
    kScheme_Warzone = 8,
    kScheme_BnG = 9,
  };
  enum GameModeEnum : int32_t {
    kMode_Deathmatch = 0,
    kMode_Fort = 1,
    kMode_Racing = 2,
    kMode_WarZone = 3,
    kMode_WarZoneFort = 4,
  };
  enum GameStyleEnum : int32_t { kStyle_Ranked = 0, kStyle_JustForFun = 1, kStyle_Private = 2 };

  // Interface bits of the availability guard.
  enum : uint32_t {
    kApi_Friends = 0x1,
    kApi_Matchmaking = 0x2,
    kApi_Networking = 0x4,
    kApi_User = 0x8,
    kApi_Utils = 0x10,
    kApi_UserStats = 0x20,
  };

  static constexpr uint64_t kNoId = ~0ull;
  static constexpr uint32_t kEnterTimeoutMs = 100000;
  static constexpr uint32_t kChatLifetimeMs = 300000;
  static constexpr uint32_t kInvitationPollMs = 1998;
  static constexpr uint32_t kMaxPlayersAny = 5;
  static constexpr uint32_t kNumSlots = 4;

  // The singleton, made on first use; ShutDown destroys it.
  static NetSteam* GetInstance();
  static void ShutDown();
  // The singleton when it exists, without making it.
  static NetSteam* PeekInstance() { return c_pTheInstance; }

  // An object bound to the Steam client current at construction (its 13
  // callbacks are registered there).
  NetSteam();
  virtual ~NetSteam();
  NetSteam(const NetSteam&) = delete;
  NetSteam& operator=(const NetSteam&) = delete;

  // ---- Life cycle -------------------------------------------------------
  // One service step: leave a lobby once the data files are modified,
  // voice, time-outs, packets, avatars, the connection check, the
  // invitation alert and poll.
  void Tick(uint32_t now);
  void StartLobby(bool bFromSearch);
  void JoinLobby(uint32_t index);
  // Leaves the lobby; after a lost hub only this machine's record of it is
  // dropped, as no word reaches the lobby any more.
  void LeaveLobby();
  void EndGame();
  void CheckForTimeouts();
  // The Steam client signed in before has lost its connection to the hub
  // (and no new sign-in has taken its place): every lobby, search and
  // peer of that connection is gone with it.
  static bool HasLostHub();
  bool IsInLobby() const;
  bool IsWaitingToEnterLobby() const;
  bool IsTryingToConnectToPlayers() const;
  bool IsThisMyLobby() const;
  uint8_t GetLobbyMemberCount() const;
  // The last error, cleared by reading it.
  LobbyError GetLastError();
  bool WasIKicked() const;
  uint64_t GetLocalPlayerID();
  uint64_t GetLobbyPlayerID(uint32_t index);
  // The lobby's owner; kNoId outside a lobby.
  uint64_t GetLobbyOwnerID();
  LobbyState GetState() const;
  uint64_t GetLobbyID() const;

  // ---- Search and lobby data --------------------------------------------
  void FindLobby();
  void ForceLobbyFound(uint64_t lobby);
  uint32_t GetLobbyCount() const;
  bool NoLobbiesAvailable() const;
  void SetMaxPlayers(uint32_t count);
  uint32_t GetMaxPlayers() const;
  void SetSchemeMode(SchemeModeEnum mode);
  SchemeModeEnum GetSchemeMode();
  void SetGameMode(GameModeEnum mode);
  GameModeEnum GetGameMode();
  void SetGameStyle(GameStyleEnum style);
  GameStyleEnum GetGameStyle();
  // The caller keeps the text alive.
  void SetRank(const char* pTitle);
  const char* GetRank();
  void SetRankIntValue(int32_t value);
  int32_t GetRankIntValue();
  bool IsPrivateLobby() const;
  bool IsStarterPresent();

  // ---- Lobby chat ---------------------------------------------------------
  void SendChatLine(const char* pText);
  bool GetChatLine(uint64_t& sender, XString& text, bool& bTeam);
  void KickPlayer(uint64_t member);
  void SetPlayerReady(bool bReady);
  void SetContribution(int32_t amount);
  void ServerLoadedCustomlandscape();
  void ClientReceivedCustomlandscape();
  void StartGame();

  // ---- Member records and packets ----------------------------------------
  void SendMessage(uint64_t member, const void* pData, uint32_t size);
  bool IsDataAvailable(uint64_t member);
  bool ReceiveMessage(uint64_t member, void* pBuffer, uint32_t& size);
  void CacheNetworkData();
  bool AreConnectionsReady() const;
  bool AmIConnectedTo(uint64_t member);
  int32_t GetPot() const;
  bool HasAllCustomLandscapeData(uint64_t member) const;
  bool IsPlayerTalking(uint64_t member) const;
  // This machine's progress beat, told to every other member once a
  // second while in a lobby (from the first beat with a step count on), and
  // the last beat taken from a member (steps 0: none, or no such member).
  // A member's beats are taken at most one every kBeatGapMs; those that
  // come faster are dropped unread.
  void SetLocalBeat(const ILobbyService::Beat& beat);
  ILobbyService::Beat GetMemberBeat(uint64_t member) const;

  // ---- Invitations, friends and avatars -----------------------------------
  uint32_t GetNumGameInvitations() const;
  uint64_t GetInvitationLobbyID(uint32_t index) const;
  uint64_t GetInvitationFriendID(uint64_t lobby) const;
  void RemoveInvitation(uint64_t lobby);
  bool HasAcceptedInvitation() const;
  uint64_t GetInvitationLobbyID() const;
  void CancelInvitation();
  uint32_t GetFriendCount();
  uint64_t GetFriendIDByIndex(uint32_t index);
  const char* GetFriendName(uint64_t id);
  bool IsFriendOnline(uint64_t id);
  void InviteUser(uint64_t id);
  const char* GetLocalPlayerName();
  const char* GetLobbyPlayerName(uint64_t id);
  // Copies the member's 64 x 64 RGBA avatar into 16384 bytes, last image
  // row first; false while the member has none.
  bool GetLobbyPlayerImage(uint64_t member, uint8_t* pDestination) const;

  // ---- Voice ----------------------------------------------------------------
  void StartStopVoice();
  void TransmitVoice();
  // A voice message after its "V:": the sender id, ":", the u16 length and
  // the voice; length bounds every read. The id must be the sender's, the
  // member the packet came from.
  void HandleVoiceMessage(uint64_t sender, const char* pText, uint32_t length);
  // The slot's voice flag: 1 heard, 0 muted; 0 outside slots 0 to 3.
  uint8_t GetMuteStatus(int32_t slot) const;
  void ToggleMuteStatus(int32_t slot);

  // ---- Statistics and achievements ----------------------------------------
  // Unlocks and stores an achievement; nothing while the data files are
  // flagged as modified.
  void AwardAchievement(const char* pName);
  void RemoveAchievement(const char* pName);
  // Reads and writes wait for the user's statistics: false, 0 and nothing
  // before they arrived.
  bool HasAchievement(const char* pName);
  int32_t GetIntegerStat(const char* pName);
  void SetIntegerStat(const char* pName, int32_t value);
  // -1 and null without Steam.
  int32_t GetAchievementIcon(const char* pName);
  const char* GetAchievementDisplayAttribute(const char* pName, const char* pKey);
  // Whether the user's statistics have arrived.
  bool HaveStatsArrived() const;

  // ---- Information overlay --------------------------------------------------
  static constexpr uint32_t kInfoLines = 20;
  // The overlay's text of a line (empty past the last).
  std::string GetInfoLine(uint32_t line);
  // Draws the lines while "/SHOWSTEAMINFO" is on; releases them otherwise.
  void UpdateInfoOverlay();

  // ---- Lobby-chat receivers (the sender as the Steam client reports it) ----
  void HandleChatMessage(uint64_t sender, const char* pText, bool bTeam);
  void HandleAdminMessage(uint64_t sender, const char* pText);
  void HandleKickMessage(uint64_t sender, const char* pArguments);
  void HandleReadyRequest(uint64_t sender, const char* pArguments);

  NetSteamImpl* GetImpl() const { return m_pImpl; }

 private:
  friend class NetSteamImpl;
  static NetSteam* c_pTheInstance;

  NetSteamImpl* m_pImpl;
  uint32_t m_uNextInvitationPoll = 0;
  int32_t m_eLastError = kError_None;
};
