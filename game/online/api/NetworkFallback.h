// What callers of INetwork get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "online/api/INetwork.h"

// Overrides every pure virtual method of INetwork, so it can be instantiated as it is and a
// derived fake need replace only the calls it cares about. It has no data members, and its answers
// fit together: no match is active, no input arrives, and the matron counts as dead without having
// been killed. A pure virtual method added to INetwork needs an override here too, or the class
// turns abstract and its global object no longer compiles.
class NetworkFallback : public INetwork {
 public:
  void NetSteamTick(uint32_t ms) override;
  void NetSteamShutDown() override;
  uint32_t GetSteamGameStyle() override;
  bool HasAcceptedInvitation() override;
  void NetUpdate() override;
  void NetShutdown() override;
  void KillNetMatron() override;
  bool IsNetMatronDead() override;
  void UpdateMatch() override;
  bool IsMatchActive() override;
  bool IsMatchInPlay() override;
  const char* GetMatchStateName() override;
  void ReportTeamDown(uint32_t playerId) override;
  bool IsInfra() override;
  void ResetMatch(uint32_t how) override;
  void LeaveRound() override;
  void LeavePlay() override;
  void SetMatchInput(const VPadStatus* pStatus) override;
  bool GetMatchInput(VPadStatus* pStatus) override;
  void UpdateOnlineUtils() override;
  void UpdateErrorPopUps() override;
  void UpdateSocialOperations() override;
  void PumpLobbyScreen() override;
  bool IsOnlineUtilsBusy() override;
  void RetrieveLeaderboardData() override;
  void UploadRuvaLeaderboardScore(uint32_t board, uint32_t course, uint32_t score) override;
  void AwardAchievement(uint32_t achievement) override;
  void ApplyAward(uint32_t team, uint32_t board) override;
  void ReportWeaponFired(uint32_t weapon) override;
  void ReportWaterKill() override;
  int32_t GetPlatformStat(uint32_t index) override;
  void BeginGame() override;
  void EnterTurn() override;
  void LeaveTurn() override;
  bool IsTeamPresent(uint32_t team) override;
  void EnterMatchLock() override;
  void LeaveMatchLock() override;
  TaskObject* CreateChatManager() override;
  uint32_t GetInboxRevision() override;
  bool HasUnreadInboxEvents() override;

  // INetwork's destructor is protected and not virtual; this one lets a derived fake be deleted
  // through a NetworkFallback pointer.
  virtual ~NetworkFallback() = default;
};
