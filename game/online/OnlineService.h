// OnlineService: the one answer to INetwork. The network layer's steps,
// shut-down and service root are direct calls to the layer below; with them
// the Steam service's answers: its tick and shut-down for the application,
// the lobby's game style for the game flow, and the accepted overlay
// invitation for the game flow and the attract screen; the Steam
// statistics, achievements and challenge leaderboards for golf play, the
// turn logic and the profile store; the account service, the
// social operations and the network error pop-ups; and the networked match
// (WiFiGame) for the task manager, the game flow, the turn logic and the
// input players; and for the front-end manager the chat manager and the
// local gamer's event inbox. The program's composition registers
// Instance() in g_Network.
#pragma once

#include "online/api/NetworkFallback.h"

class OnlineService : public NetworkFallback {
 public:
  static OnlineService& Instance();

  // NetSteam::Tick.
  void NetSteamTick(uint32_t ms) override;
  // NetSteam::ShutDown, after the leaderboards' outstanding calls are
  // dropped.
  void NetSteamShutDown() override;
  // NetSteam::GetGameStyle.
  uint32_t GetSteamGameStyle() override;
  // NetSteam::HasAcceptedInvitation.
  bool HasAcceptedInvitation() override;

  // SteamLeaderboards::RetrieveLeaderboardData and
  // UploadRuvaLeaderboardScore (kind 3 to 7, course 0 to 3).
  void RetrieveLeaderboardData() override;
  void UploadRuvaLeaderboardScore(uint32_t kind, uint32_t course, uint32_t score) override;
  // SteamAchievements: an achievement of the index, the weapon hook, a
  // drowned creature, a statistic of the index and the game's start.
  void AwardAchievement(uint32_t achievement) override;
  void ReportWeaponFired(uint32_t weapon) override;
  void ReportWaterKill() override;
  int32_t GetPlatformStat(uint32_t index) override;
  void BeginGame() override;
  // WiFiError::Update.
  void UpdateErrorPopUps() override;
  // net::Update.
  void NetUpdate() override;
  // At the program's end: the account service and the social operations
  // let their network handles go, then net::Shutdown.
  void NetShutdown() override;
  // net::matron.Kill().
  void KillNetMatron() override;
  // net::matron.IsDead(): true once the root has ended or when there is
  // none.
  bool IsNetMatronDead() override;
  // net::IsInfra.
  bool IsInfra() override;
  // WiFiUtils::Update (every frame) and IsBusy; UserProfileUtils::Update
  // (every logic step).
  void UpdateOnlineUtils() override;
  bool IsOnlineUtilsBusy() override;
  void UpdateSocialOperations() override;
  // WiFiGame, over the session's port.
  void UpdateMatch() override;
  bool IsMatchActive() override;
  bool IsMatchInPlay() override;
  const char* GetMatchStateName() override;
  void ResetMatch(uint32_t how) override;
  void LeaveRound() override;
  void LeavePlay() override;
  void SetMatchInput(const VPadStatus* pStatus) override;
  bool GetMatchInput(VPadStatus* pStatus) override;
  void EnterTurn() override;
  void LeaveTurn() override;
  bool IsTeamPresent(uint32_t team) override;
  void EnterMatchLock() override;
  void LeaveMatchLock() override;
  // SteamLobbyScreen::Pump without a screen: the lobby's roster while the
  // networked match runs and no lobby screen exists.
  void PumpLobbyScreen() override;
  // A new chat manager (ChatMan, made by its class identifier), not
  // initialised, with the caller's reference; null when none can be made.
  TaskObject* CreateChatManager() override;
  // The local gamer's (net::gamer) revision, and whether an event of its
  // inbox is unread; 0 and none without a local gamer.
  uint32_t GetInboxRevision() override;
  bool HasUnreadInboxEvents() override;
};
