// One client of the hub: the state behind every Steam interface of the
// layer, kept on the game's side from the hub's messages. Messages are read
// and applied only inside RunCallbacks, on the thread that calls it, so
// that what the accessors report changes only there, in the order the hub
// sent it; each message that raises a callback delivers it at once, to the
// listeners registered for its number and, for a call result, to the
// listeners of that call.
//
// A malformed message from the hub closes the connection; losing the
// connection sends a severity-2 warning to the hook, once.
//
// Lockstep (a hub started for tests): a client that starts stepping reports
// every logic step it has run and runs at most its window of steps past the
// last go of the hub, which comes once every stepping client has reported.
// While it steps, the pump applies messages only while the client may not
// run its next step, up to the go that lets it: so every message, a peer's
// packet included, is applied before the same step of the client in every
// run (with a window of 1 the step after the one its sender ran when it
// sent it). A lost connection ends the stepping: the client runs free. A
// client that says it is idle (it waits for another client to act) is held
// while every stepping client is idle, and steps again with the others
// once one of them is busy.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "steam/ISteamClient.h"
#include "steam/ISteamFriends.h"
#include "steam/ISteamMatchmaking.h"
#include "steam/ISteamNetworking.h"
#include "steam/ISteamUser.h"
#include "steam/ISteamUserStats.h"
#include "steam/ISteamUtils.h"
#include "steam/SteamCallbackRecords.h"
#include "steam/SteamLink.h"
#include "steam/SteamVoice.h"

class CCallbackBase;

class SteamContext final : public ISteamClient,
                           public ISteamMatchmaking,
                           public ISteamNetworking,
                           public ISteamFriends,
                           public ISteamUser,
                           public ISteamUtils,
                           public ISteamUserStats {
 public:
  // Signs in over the link as name and waits up to timeoutMs for the hub's
  // answer; null when the hub refuses or does not answer.
  static std::unique_ptr<SteamContext> Connect(std::unique_ptr<SteamLink> link, const char* pName, uint32_t timeoutMs);
  ~SteamContext();
  SteamContext(const SteamContext&) = delete;
  SteamContext& operator=(const SteamContext&) = delete;

  // The client the accessors and registrations act on (null for none).
  static SteamContext* Current();
  static void MakeCurrent(SteamContext* pContext);
  // Calls f with every live client (listeners leave all of them).
  static void ForEach(const std::function<void(SteamContext*)>& f);

  // A client made anew for a lost one takes over its callback listeners
  // and warning hook (its call results are lost with the hub that would
  // have answered them).
  void TakeOver(SteamContext& lost);

  void RunCallbacks();
  void RegisterCallback(CCallbackBase* pCallback, int iCallback);
  void UnregisterCallback(CCallbackBase* pCallback);
  void RegisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hCall);
  void UnregisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hCall);
  // Whether the connection to the hub is up.
  bool IsConnected() const { return !m_bLost; }
  // Waits up to timeoutMs for a message from the hub (tests and tools).
  bool WaitForMessage(uint32_t timeoutMs) { return m_pLink->WaitForMessage(timeoutMs); }
  // Asks the hub to deliver an overlay join request (333) for lobby to user,
  // naming this client as the friend (the stand-in for Steam's overlay).
  bool SendJoinRequest(uint64_t user, uint64_t lobby);
  // Asks the hub to set its clock (a hub started for tests allows it).
  bool SendSetClock(uint32_t seconds);
  // Joins the hub's stepping clients with a window of steps (1 to
  // SteamLimits::kMaxStepWindow); false when the client steps already, has
  // stepped before, or the connection is gone. A hub that refuses leaves
  // the client running free once its answer is applied.
  bool StartStepping(uint32_t window);
  // Leaves the stepping clients: the pump applies everything again.
  void StopStepping();
  // Tells the hub whether this client is idle: it has nothing to do until
  // another client acts, so that its steps need not run while no other
  // client steps (nothing when it does not step, or nothing changed).
  void SetStepIdle(bool idle);
  // Whether the client steps (its join not refused, the connection up).
  bool IsStepping() const { return !m_bLost && (m_stepState == kStep_Joining || m_stepState == kStep_On); }
  // Whether the client may run its next step: it does not step, or it is
  // less than its window past the last go.
  bool MayStep() const { return !IsStepping() || m_stepsDone - m_stepsLet < m_stepWindow; }
  // Waits, applying the messages that arrive in order, until the client
  // may run its next step (at once when it does not step; a connection lost
  // meanwhile ends the wait; nothing from inside a callback). A stepping
  // client takes its messages here: the pump takes none while it may step.
  void WaitForStep();
  // The same wait for at most timeoutMs: whether the client may step.
  bool WaitForStep(uint32_t timeoutMs);
  // Reports a step run (nothing when the client does not step).
  void StepDone();
  // Steps reported since the join, and the last one the hub let past.
  uint32_t GetStepsDone() const { return m_stepsDone; }
  uint32_t GetStepsLet() const { return m_stepsLet; }
  // Samples voice capture takes where no capture device exists (mono,
  // 16-bit, 11,025 Hz).
  void SetVoiceTestInput(const std::vector<int16_t>& pcm) { m_voice.SetTestInput(pcm); }

  // ISteamClient
  void SetWarningMessageHook(SteamAPIWarningMessageHook_t pFunction) override { m_pWarningHook = pFunction; }

  // ISteamMatchmaking
  void AddRequestLobbyListStringFilter(const char* pchKey, const char* pchValue, ELobbyComparison eComparison) override;
  void AddRequestLobbyListNumericalFilter(const char* pchKey, int nValue, ELobbyComparison eComparison) override;
  void AddRequestLobbyListNearValueFilter(const char* pchKey, int nValue) override;
  void AddRequestLobbyListFilterSlotsAvailable(int nSlots) override;
  void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter eFilter) override;
  void AddRequestLobbyListResultCountFilter(int cMaxResults) override;
  SteamAPICall_t RequestLobbyList() override;
  uint64_t GetLobbyByIndex(int iLobby) override;
  SteamAPICall_t CreateLobby(ELobbyType eType, int cMaxMembers) override;
  SteamAPICall_t JoinLobby(uint64_t steamIDLobby) override;
  void LeaveLobby(uint64_t steamIDLobby) override;
  bool InviteUserToLobby(uint64_t steamIDLobby, uint64_t steamIDInvitee) override;
  int GetNumLobbyMembers(uint64_t steamIDLobby) override;
  uint64_t GetLobbyMemberByIndex(uint64_t steamIDLobby, int iMember) override;
  const char* GetLobbyData(uint64_t steamIDLobby, const char* pchKey) override;
  bool SetLobbyData(uint64_t steamIDLobby, const char* pchKey, const char* pchValue) override;
  bool DeleteLobbyData(uint64_t steamIDLobby, const char* pchKey) override;
  bool SendLobbyChatMsg(uint64_t steamIDLobby, const void* pvMsgBody, int cubMsgBody) override;
  int GetLobbyChatEntry(uint64_t steamIDLobby, int iChatID, uint64_t* pSteamIDUser, void* pvData, int cubData,
                        EChatEntryType* peChatEntryType) override;
  bool RequestLobbyData(uint64_t steamIDLobby) override;
  bool SetLobbyMemberLimit(uint64_t steamIDLobby, int cMaxMembers) override;
  int GetLobbyMemberLimit(uint64_t steamIDLobby) override;
  uint64_t GetLobbyOwner(uint64_t steamIDLobby) override;

  // ISteamNetworking
  bool SendP2PPacket(uint64_t steamIDRemote, const void* pubData, uint32_t cubData, EP2PSend eP2PSendType,
                     int nChannel) override;
  bool IsP2PPacketAvailable(uint32_t* pcubMsgSize, int nChannel) override;
  bool ReadP2PPacket(void* pubDest, uint32_t cubDest, uint32_t* pcubMsgSize, uint64_t* psteamIDRemote,
                     int nChannel) override;
  bool AcceptP2PSessionWithUser(uint64_t steamIDRemote) override;
  bool CloseP2PSessionWithUser(uint64_t steamIDRemote) override;
  bool GetP2PSessionState(uint64_t steamIDRemote, P2PSessionState_t* pConnectionState) override;
  bool DestroySocket(SNetSocket_t, bool) override { return false; }

  // ISteamFriends
  const char* GetPersonaName() override { return m_name.c_str(); }
  int GetFriendCount(int iFriendFlags) override;
  uint64_t GetFriendByIndex(int iFriend, int iFriendFlags) override;
  bool HasFriend(uint64_t steamIDFriend, int iFriendFlags) override;
  const char* GetFriendPersonaName(uint64_t steamIDFriend) override;
  EPersonaState GetFriendPersonaState(uint64_t steamIDFriend) override;
  bool GetFriendGamePlayed(uint64_t steamIDFriend, FriendGameInfo_t* pFriendGameInfo) override;
  int GetMediumFriendAvatar(uint64_t steamIDFriend) override;
  void ActivateGameOverlayToWebPage(const char* pchURL) override;
  // The addresses handed to the overlay's browser, oldest first.
  const std::vector<std::string>& GetOverlayWebPages() const { return m_overlayPages; }
  void ActivateGameOverlayToUser(const char* pchDialog, uint64_t steamID) override;
  // The dialogs opened on users, oldest first.
  const std::vector<std::pair<std::string, uint64_t>>& GetOverlayUsers() const { return m_overlayUsers; }

  // ISteamUser
  uint64_t GetSteamID() override { return m_self; }
  bool BLoggedOn() override { return !m_bLost; }
  void StartVoiceRecording() override;
  void StopVoiceRecording() override;
  EVoiceResult GetVoice(bool bWantCompressed, void* pDestBuffer, uint32_t cbDestBufferSize, uint32_t* nBytesWritten,
                        bool bWantUncompressed, void* pUncompressedDestBuffer, uint32_t cbUncompressedDestBufferSize,
                        uint32_t* nUncompressBytesWritten) override;
  EVoiceResult DecompressVoice(const void* pCompressed, uint32_t cbCompressed, void* pDestBuffer,
                               uint32_t cbDestBufferSize, uint32_t* nBytesWritten) override;

  // ISteamUtils
  uint32_t GetServerRealTime() override;
  bool GetImageSize(int iImage, uint32_t* pnWidth, uint32_t* pnHeight) override;
  bool GetImageRGBA(int iImage, uint8_t* pubDest, int nDestBufferSize) override;
  // The achievement name of an icon handle, or null.
  const std::string* IconName(int iImage) const;
  AppId_t GetAppID() override { return kSteamAppId; }

  // ISteamUserStats
  bool RequestCurrentStats() override;
  bool GetStat(const char* pchName, int32_t* pData) override;
  bool SetStat(const char* pchName, int32_t nData) override;
  bool GetAchievement(const char* pchName, bool* pbAchieved) override;
  bool SetAchievement(const char* pchName) override;
  bool ClearAchievement(const char* pchName) override;
  bool StoreStats() override;
  bool ResetAllStats(bool bAchievementsToo) override;
  SteamAPICall_t RequestUserStats(uint64_t steamIDUser) override;
  bool GetUserStat(uint64_t steamIDUser, const char* pchName, int32_t* pData) override;
  int GetAchievementIcon(const char* pchName) override;
  const char* GetAchievementDisplayAttribute(const char* pchName, const char* pchKey) override;
  SteamAPICall_t FindOrCreateLeaderboard(const char* pchLeaderboardName, ELeaderboardSortMethod eSort,
                                         ELeaderboardDisplayType eDisplay) override;
  SteamAPICall_t FindLeaderboard(const char* pchLeaderboardName) override;
  const char* GetLeaderboardName(SteamLeaderboard_t hSteamLeaderboard) override;
  int GetLeaderboardEntryCount(SteamLeaderboard_t hSteamLeaderboard) override;
  SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t hSteamLeaderboard, ELeaderboardUploadScoreMethod eMethod,
                                        int32_t nScore, const int32_t* pScoreDetails, int cScoreDetailsCount) override;
  SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t hSteamLeaderboard, ELeaderboardDataRequest eRequest,
                                            int nRangeStart, int nRangeEnd) override;
  bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t hEntries, int index, LeaderboardEntry_t* pEntry,
                                     int32_t* pDetails, int cDetailsMax) override;

 private:
  struct Lobby {
    int32_t type = 0;
    int32_t limit = 0;
    uint64_t owner = 0;
    std::vector<uint64_t> members;
    std::map<std::string, std::string> data;
    std::deque<std::pair<uint32_t, std::pair<uint64_t, std::vector<uint8_t>>>> chat;
  };
  struct Friend {
    uint64_t id;
    std::string name;
    int32_t state;
    uint64_t lobby;
  };
  struct Packet {
    uint64_t from;
    std::vector<uint8_t> bytes;
  };
  struct Filter {
    uint8_t kind;
    std::string key;
    std::string text;
    int32_t value;
    int32_t cmp;
  };
  struct Board {
    std::string name;
    int32_t count = 0;
  };
  struct Listener {
    CCallbackBase* pCallback;
    int id;
    SteamAPICall_t call;  // 0 for a callback listener
  };

  explicit SteamContext(std::unique_ptr<SteamLink> link);
  bool Send(std::vector<uint8_t>&& message);
  SteamAPICall_t NewCall() { return ++m_lastCall; }
  // Applies one message from the hub; false when it is malformed.
  bool Apply(const std::vector<uint8_t>& message);
  bool ApplyLobby(class SteamWireReader& r);
  bool ApplyStep(uint8_t type, class SteamWireReader& r);
  void Deliver(int id, void* pRecord, SteamAPICall_t call, bool ioFailure);
  void LoseHub(const char* pWhy);
  Friend* FindFriend(uint64_t id);
  const Lobby* FindLobby(uint64_t id) const;

  std::unique_ptr<SteamLink> m_pLink;
  SteamAPIWarningMessageHook_t m_pWarningHook = nullptr;
  uint64_t m_self = 0;
  std::string m_name;
  bool m_bLost = false;
  bool m_bInCallbacks = false;
  SteamAPICall_t m_lastCall = 0;
  std::vector<SteamAPICall_t> m_pendingCalls;
  std::vector<Listener> m_listeners;

  std::map<uint64_t, Lobby> m_lobbies;
  std::vector<uint64_t> m_lobbyResults;
  std::vector<Filter> m_filters;
  std::vector<Friend> m_friends;
  std::map<int32_t, std::deque<Packet>> m_packets;  // by channel
  std::map<uint64_t, bool> m_sessions;

  uint32_t m_serverTime = 0;
  uint64_t m_serverTimeAtMs = 0;

  bool m_bStatsReceived = false;
  std::map<std::string, int32_t> m_stats;
  std::map<std::string, bool> m_achievements;
  std::map<std::string, bool> m_achievementsStored;
  std::map<std::string, std::pair<std::string, std::string>> m_achievementTexts;  // display name, description
  // Other users' statistics as they last arrived, at most
  // SteamLimits::kMaxStatsUsers users (the oldest arrival goes first).
  std::map<uint64_t, std::map<std::string, int32_t>> m_userStats;
  std::deque<uint64_t> m_userStatsOrder;
  std::vector<uint64_t> m_avatarUsers;
  std::vector<std::string> m_overlayPages;
  std::vector<std::pair<std::string, uint64_t>> m_overlayUsers;
  // Achievement icons: image handle - kIconHandleBase - 1 to the achievement's
  // name, once the hub has answered for it; the names asked for so far.
  static constexpr int kIconHandleBase = 0x10000;
  std::vector<std::string> m_iconNames;
  std::set<std::string> m_iconsRequested;
  std::map<SteamLeaderboard_t, Board> m_boards;
  std::map<SteamLeaderboardEntries_t, std::vector<LeaderboardEntry_t>> m_downloads;
  SteamLeaderboardEntries_t m_lastDownload = 0;
  SteamVoice m_voice;
  std::vector<UserAchievementStored_t> m_pendingAchievements;

  // Lockstep: off, joined and waiting for the hub's answer, stepping, or
  // left and waiting for the hub's answer (gos still on their way are
  // ignored); the window, the steps reported since the join and the last
  // step the hub let past.
  enum StepState : uint8_t { kStep_Off, kStep_Joining, kStep_On, kStep_Leaving, kStep_Ended };
  StepState m_stepState = kStep_Off;
  uint32_t m_stepWindow = 0;
  uint32_t m_stepsDone = 0;
  uint32_t m_stepsLet = 0;
  bool m_bStepIdle = false;
};
