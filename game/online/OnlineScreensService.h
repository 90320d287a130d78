// OnlineScreensService: what the front-end screens ask of the online area:
// the leaderboards screen the golf foyer pushes, the pending challenge
// scores the main menu submits, and the survival high scores the results
// screen offers to the Steam statistics; the account service, the viewed
// gamer and the networked match's host, mode, round and landscape data;
// the network mode, the local gamer and the Steam lobby's members and
// landscape notices. Every other question keeps the
// screens' fallback answer. The program's composition registers
// Instance() in g_ScreensHooks.
#pragma once

#include <cstdint>
#include <vector>

#include "net/hFile.h"
#include "screens/ScreensHooksFallback.h"

class OnlineScreensService : public ScreensHooksFallback {
 public:
  static OnlineScreensService& Instance();

  // LeaderboardsScreen_PC::ScreenStackPush.
  void PushLeaderboardsScreen() override;
  void PushOnlineEntryScreen() override;
  void PushConnectionChoiceScreen() override;
  // SteamLeaderboards::SubmitLeaderboardData (nothing without Steam).
  void SubmitLeaderboardData() override;
  // The arena's SteamAchievements::UpdateBC...Score: theme 0 Manhatten,
  // 1 Medievil, 2 Sport, 3 Construction, 4 Cheese, 5 Random; nothing for
  // other themes, without Steam, or with the data files flagged as
  // modified.
  void OfferSurvivalHighScore(uint32_t theme, uint32_t score) override;

  // The account service: a sign-in of the name, a sign-out of the last
  // account and a password change of the signed-in gamer, each started only
  // while the service is idle; busy while it runs, and the sign-in's
  // outcome as its callback heard it.
  bool StartOnlineSignIn(const XString& name) override;
  bool IsOnlineSignInBusy() override;
  bool HasOnlineSignInSucceeded() override;
  bool IsLocalGamerSignedIn() override;
  bool StartOnlineSignOut() override;
  bool IsOnlineSignOutBusy() override;
  void ChangeOnlinePassword() override;

  // The gamer a profile view shows, held by the social operations under
  // the view's number: valid, its name, its status icons, and its release
  // when the view goes.
  bool IsGamerValid(uint64_t gamer) override;
  XString GetGamerName(uint64_t gamer) override;
  XString GetGamerIcons(uint64_t gamer) override;
  void ReleaseViewedGamer(uint64_t gamer) override;
  // The shared landscapes and schemes of the viewed gamer; 0, the profile editor's
  // gamer while no token is held for it, stands for the local gamer.
  void PushLandViewOf(uint64_t gamer) override;
  void PushSchemeViewOf(uint64_t gamer) override;

  // The networked match (WiFiGame, the game's own over the session): host,
  // mode, the round the landscape set-up enters, and the host's landscape
  // data of the match start.
  bool AmWeHost() override;
  uint32_t GetMatchMode() override;
  void EnterRound() override;
  bool IsInRound() override;
  bool GetLandData(const uint8_t*& pData, uint32_t& size) override;
  // The landscape set-up's messages over the network layer's session: its
  // owner, the match's host (the only sender whose set-up is acted on),
  // and the messages sent and taken with their recorded senders.
  bool IsSessionLocal() override;
  uint64_t GetSessionHostId() override;
  void SendSessionMessage(const std::vector<uint8_t>& bytes) override;
  bool RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) override;
  // The game lobby: whether its screen exists; push it.
  bool SteamLobbyScreenExists() override;
  void PushSteamLobbyScreen() override;
  // The four snapshot files "public:\scoreboard0.dat" to 3 of the
  // signed-in gamer (the gamer named by its id; any other gamer is not
  // reachable here, and nothing starts); busy while any loads; the snapshot
  // slots over the four handles.
  bool StartBoardSnapshotDownloads(uint64_t gamer) override;
  bool AreBoardSnapshotDownloadsBusy() override;
  void PushBoardSnapshotScreen() override;
  // The war-zone menu's live match: WarZoneMatchSetUp.
  void PushWarZoneMatchSetUp() override;
  // The Steam invitation the program was started by (the Steam service's
  // accepted invitation), the pending lobby the attract screen hands to the
  // multiplayer menu (0 none), and that menu: PCMultiPlayerScreen.
  bool HasAcceptedInvitation() override;
  uint64_t GetInvitationLobbyID() override;
  uint64_t GetPendingLobbyID() override;
  void SetPendingLobbyID(uint64_t lobby) override;
  void PushPCMultiPlayerScreen() override;
  // The network layer's mode (net::IsAdhoc or net::IsInfra), the signed-in
  // local gamer's handle (0 when none is valid), and the Steam service's
  // lobby as the landscape set-up and the main menu read it: whether one is
  // entered and is this player's, its members, which of them hold the
  // custom landscape, the host's and this player's landscape notices, and
  // the lobby screen's notice of a changed scheme. Without the Steam
  // service: no lobby and no members, and the notices go nowhere.
  bool IsNetworkModeUp() override;
  uint64_t GetLocalGamer() override;
  bool IsSteamServiceInLobby() override;
  bool IsInLobby() override;
  bool IsThisMyLobby() override;
  uint32_t GetLobbyMemberCount() override;
  uint64_t GetLobbyPlayerId(uint32_t index) override;
  bool HasAllCustomLandscapeData(uint64_t playerId) override;
  void ServerLoadedCustomLandscape() override;
  void ClientReceivedCustomLandscape() override;
  void LobbySchemeChanged() override;

 private:
  net::hFile m_snapshots[4];
  uint64_t m_uPendingLobby = 0;
};
