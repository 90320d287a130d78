// NetSteamImpl: the state of the Steam service behind NetSteam: the lobby
// and its settings, the member records, received chat lines, pending and
// accepted invitations, the mute flags, and the 13 Steam callbacks with
// their handlers. Reception (chat lines, packets, voice) lives here too, so
// that every peer input passes one set of checks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "steam/SteamCallback.h"
#include "steam/SteamCallbackRecords.h"
#include "steamservice/LobbyValueText.h"
#include "steamservice/NetSteam.h"
#include "steamservice/PlayerInfo.h"

class NetSteamImpl {
 public:
  // A pending invitation: the lobby and the friend who sent it.
  struct GameRequestInfo {
    uint64_t m_lobby;
    uint64_t m_friend;
  };
  // A received chat line.
  struct ChatInfo {
    uint64_t m_sender;
    uint32_t m_time;
    XString m_text;
    bool m_bTeam;
  };
  // A check that waits for a lobby's data (lobby 0: none).
  struct PendingCheck {
    uint64_t m_lobby = 0;
    uint64_t m_friend = 0;
  };

  // The largest packet the game sends: a message of type 147 or 150 with a
  // full 8192-byte table.
  static constexpr uint32_t kMaxPacket = 8205;
  static constexpr uint32_t kChatBuffer = 1024;
  // Received chat lines kept until read; past this the oldest goes.
  static constexpr uint32_t kMaxChatLines = 256;
  static constexpr uint8_t kVoiceMessageType = 169;
  static constexpr uint32_t kVoiceCapacity = 2048;
  static constexpr uint32_t kVoiceGrowth = 1024;
  // The decode buffer grows up to this bound; the capture buffer up to what
  // one message may carry (a receiver drops larger packets).
  static constexpr uint32_t kMaxVoiceBuffer = 65536;
  static constexpr uint32_t kMaxVoiceCapture = kMaxPacket - 5;
  // The hello packet that opens a peer session to a newcomer.
  static constexpr uint8_t kHello[4] = {'F', 'P', 'Z', 'S'};
  // The progress beat: the hello's four bytes, then the sender's match
  // state (u8), its turn-end checks judged (u32) and its step count (u32),
  // little-endian. A member that does not know it takes it for a message
  // of a type below the session's and has it refused.
  static constexpr uint32_t kBeatSize = 13;
  // A beat goes out once a second; a member's beats are taken at most one
  // every kBeatGapMs (a flood costs one read each and changes nothing), and
  // the beats dropped are told at most once every kBeatReportMs.
  static constexpr uint32_t kBeatMs = 1000;
  static constexpr uint32_t kBeatGapMs = 250;
  static constexpr uint32_t kBeatReportMs = 10000;
  static constexpr uint32_t kRankTextSize = 256;

  NetSteamImpl(NetSteam& owner);
  ~NetSteamImpl();
  NetSteamImpl(const NetSteamImpl&) = delete;
  NetSteamImpl& operator=(const NetSteamImpl&) = delete;

  // ---- Callbacks ------------------------------------------------------------
  void OnLobbyListAvailable(LobbyMatchList_t* p);
  void OnLobbyCreated(LobbyCreated_t* p);
  void OnLobbyEntered(LobbyEnter_t* p);
  void OnLobbyGameCreated(LobbyGameCreated_t* p);
  void OnLobbyUpdated(LobbyDataUpdate_t* p);
  void OnLobbyChatMsg(LobbyChatMsg_t* p);
  void OnLobbyChatUpdate(LobbyChatUpdate_t* p);
  void OnLobbyInvite(LobbyInvite_t* p);
  void OnConnectionResult(SocketStatusCallback_t* p);
  void OnStatsRecieved(UserStatsReceived_t* p);
  void OnStatsStored(UserStatsStored_t* p);
  void OnP2PSessionRequest(P2PSessionRequest_t* p);
  void OnGameInvite(GameLobbyJoinRequested_t* p);

  // ---- Lobby data -------------------------------------------------------------
  // The owner's publishing on entry, and the four browser keys.
  void PublishOnEntry();
  void SetLobbyListData();
  // Writes the key unless it already holds the value.
  void SetData(const char* pKey, const char* pValue);
  // A number key of a lobby as its owner publishes it (LobbyValueText),
  // from low to high, into *pNumber. False when the key holds nothing yet;
  // false with a log line (once while the key holds it) for any other text
  // or a number outside the range.
  bool ReadLobbyValue(uint64_t lobby, const char* pKey, LobbyValueText::eSetting setting, int32_t low, int32_t high,
                      int32_t* pNumber);
  void ReadStarter();

  // ---- Lobby chat ---------------------------------------------------------------
  // Sends a line (its terminator included) to the current lobby.
  void SendLine(const char* pLine);
  // A received line: the sender Steam reports, its bytes and their count.
  void OnChatLine(uint64_t sender, const char* pLine, uint32_t size);
  bool IsStarter(uint64_t sender) const;

  // ---- Records and packets ------------------------------------------------------
  PlayerInfo* FindPlayer(uint64_t id);
  const PlayerInfo* FindPlayer(uint64_t id) const;
  // Adds a record at its sorted place (none for an id that has one).
  PlayerInfo* AddPlayer(uint64_t id);
  void RemoveAllPlayers();
  // Removes the records of ids no longer among the first count members.
  void PrunePlayers(int32_t count);
  void CreatePlayersOfLobby();
  // One packet read from Steam: dropped, queued, taken as a beat or handed
  // to the voice.
  void OnPacket(uint64_t sender, const uint8_t* pData, uint32_t size);
  // A beat's bytes (kBeatSize of them, the hello's first): false for one
  // without a step count.
  static bool ReadBeat(const uint8_t* pData, ILobbyService::Beat* pBeat);
  static void WriteBeat(const ILobbyService::Beat& beat, uint8_t* pOut);
  void UpdateConnectionStatus();
  // The progress beat to every other member, once a second while in a
  // lobby with a beat set.
  void SendBeats(uint32_t now);
  void UpdateAvatars();
  // The invitation alert and the invitation poll.
  void UpdateInvitations(uint32_t now);
  // The request for the user's statistics, made once per run.
  void RequestStatsOnce();
  // ---- Stakes (NetSteamStats.cpp) -------------------------------------------------
  // Asks the statistics of the member (of every member but the local user)
  // as the hub keeps them: its standing, which bounds its stake.
  void AskStanding(PlayerInfo& record);
  void AskStandings();
  // A member's statistics arrived (bRead) or could not be read: its
  // standing is known or not to be had, and a stake that waited for it is
  // judged.
  void TakeStanding(uint64_t member, bool bRead);
  // A stake the member announced, already held to the rules' range: held to
  // the member's standing in the lobby's scheme mode, or kept until that is
  // known. False, with a log line and the pot kept, when it is refused.
  bool TakeStake(PlayerInfo& record, int32_t amount);
  void ConfirmPlobsLobbyInvite(const PendingCheck& check);
  void ConfirmPlobsGameInvite(const PendingCheck& check);
  // The local user's id, all ones when unknown.
  uint64_t LocalId();
  // The member's slot in the lobby's order, -1 outside the lobby.
  int32_t SlotOf(uint64_t member);
  // Sends the voice message (type, u32 blob length, blob) to every other
  // member.
  void SendVoiceToMembers(const uint8_t* pBlob, uint32_t size);

  NetSteam& m_owner;
  uint32_t m_lobbyCount = 0;
  uint64_t m_lobby = 0;
  uint32_t m_maxPlayers = 0;
  NetSteam::SchemeModeEnum m_schemeMode = NetSteam::kScheme_Beginner;
  NetSteam::GameModeEnum m_gameMode = NetSteam::kMode_Deathmatch;
  NetSteam::GameStyleEnum m_gameStyle = NetSteam::kStyle_Ranked;
  const char* m_pRankTitle = "";
  bool m_bOwner = false;
  bool m_bEntered = false;
  bool m_bRecording = false;
  bool m_bAcceptedInvitation = false;
  uint32_t m_enterDeadline = 0;
  // What the match finder watches of its lobby creation: 0 none asked,
  // 1 waiting, 2 created, 3 failed; and of entering it: 0 none or failed,
  // 1 waiting, 2 entered. Set by the creation and enter reports.
  int32_t m_lobbyCreated = 0;
  int32_t m_lobbyEntered = 0;
  bool m_bInvitationAlert = false;
  uint64_t m_forcedLobby = 0;
  bool m_bKicked = false;
  bool m_bStatsRequested = false;
  bool m_bStatsReceived = false;
  uint64_t m_localId = NetSteam::kNoId;
  uint8_t m_memberCount = 0;
  int32_t m_rankValue = 0;
  uint8_t m_mute[NetSteam::kNumSlots] = {1, 1, 1, 1};
  std::vector<std::unique_ptr<PlayerInfo>> m_players;
  std::vector<GameRequestInfo> m_invitations;
  std::vector<ChatInfo> m_chat;
  uint64_t m_acceptedLobby = 0;
  uint64_t m_acceptedFriend = 0;
  uint64_t m_starterId = 0;
  NetSteam::LobbyState m_state = NetSteam::kState_Idle;
  bool m_bChatCheckStarted = false;
  uint32_t m_nextChatCheck = 0;
  PendingCheck m_inviteCheck;
  PendingCheck m_joinCheck;
  char m_rankText[kRankTextSize] = {};
  // The lobby values refused, by "<lobby>/<key>", each logged once while
  // its key holds it (at most kMaxRefusedValues kept).
  static constexpr uint32_t kMaxRefusedValues = 64;
  std::map<std::string, std::string> m_refusedValues;
  // The buffer packets are read into, sized by what Steam reports.
  std::vector<uint8_t> m_packetBuffer;
  // This machine's progress beat (steps 0: none set) and the time of its
  // next one; the clock of the current tick, by which members' beats are
  // taken.
  ILobbyService::Beat m_localBeat;
  uint32_t m_nextBeat = 0;
  uint32_t m_now = 0;
  // The information overlay's lines, made while it shows.
  ZymPtr<IXResourceInstance> m_infoLines[NetSteam::kInfoLines];

 private:
  CCallback<NetSteamImpl, LobbyMatchList_t> m_cbLobbyList;
  CCallback<NetSteamImpl, LobbyCreated_t> m_cbLobbyCreated;
  CCallback<NetSteamImpl, LobbyEnter_t> m_cbLobbyEntered;
  CCallback<NetSteamImpl, LobbyGameCreated_t> m_cbLobbyGameCreated;
  CCallback<NetSteamImpl, LobbyDataUpdate_t> m_cbLobbyUpdated;
  CCallback<NetSteamImpl, LobbyChatMsg_t> m_cbLobbyChatMsg;
  CCallback<NetSteamImpl, LobbyChatUpdate_t> m_cbLobbyChatUpdate;
  CCallback<NetSteamImpl, LobbyInvite_t> m_cbLobbyInvite;
  CCallback<NetSteamImpl, SocketStatusCallback_t> m_cbConnectionResult;
  CCallback<NetSteamImpl, UserStatsReceived_t> m_cbStatsReceived;
  CCallback<NetSteamImpl, UserStatsStored_t> m_cbStatsStored;
  CCallback<NetSteamImpl, P2PSessionRequest_t> m_cbP2PSessionRequest;
  CCallback<NetSteamImpl, GameLobbyJoinRequested_t> m_cbGameInvite;
};
