// What callers of ITurns get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "turns/api/ITurns.h"

// The class is concrete, so a derived fake compiles with just the overrides it needs and inherits
// neutral answers for the rest. A pure virtual method added to ITurns needs a body here too, or
// the shared object in TurnsFallback.cpp no longer compiles. There are no fields: a fake that has
// to remember something, such as an ammo count, brings its own storage.
class TurnsFallback : public ITurns {
 public:
  uint32_t GetTurnState() override;
  bool IsCameraInputBlocked() override;
  void StopCountdownTimerSounds() override;
  bool ProcessWinCondition(bool bUpdate) override;
  float GetCountdownTimeLeft() override;
  bool HasTeamLogic() override;
  uint32_t GetNumTeams() override;
  void IncNumShotsEndedAsForfeitOfCurrentTeam() override;
  bool IsWithinExitPoint(const XVector3& point) override;
  // The result says whether count was filled in. Here it is false even after
  // SetLiveCollisionAreaCount, because that call stores nothing.
  bool GetLiveCollisionAreaCount(uint32_t& count) override;
  void SetLiveCollisionAreaCount(uint32_t count) override;
  bool IsAITeam(uint32_t team) override;
  bool IsTeamLocal(uint32_t team) override;
  // False leaves state as it was passed in, so a caller should not read it without checking the
  // result.
  bool GetTurnLogicState(uint32_t& state) override;
  uint32_t GetTeamStrength(uint32_t team) override;
  void IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t amount) override;
  void AddPlobDamage(int32_t amount, bool bOwn) override;
  void SurrenderTeam(uint32_t team) override;
  Plob* GetAnEnemy(const Plob* pPlob) override;
  // On false none of the three outputs is written; a caller that ignores the result reads its own
  // initial values.
  bool GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) override;
  void AddExitPoint(const XVector3& point) override;
  uint32_t GetTeamAmmo(uint32_t team, uint32_t weapon) override;
  uint32_t GetTeamTurnDelay(uint32_t team, uint32_t weapon) override;
  uint32_t GetTeamNumShotsEndedAsForfeit(uint32_t team) override;
  void ReduceTeamAmmo(uint32_t team, uint32_t weapon) override;
  bool IsWeaponsPanelOpen() override;
  // 0, 0 and nothing; each logs once that no area answers it.
  void OpenWeaponsPanel(uint32_t team) override;
  bool HasTurnLogic() override;
  uint32_t GetTurnCounter() override;
  // Stays -1 whatever SetChallengeStage was given; a fake that needs the pair to agree must
  // override both.
  int32_t GetChallengeStage() override;
  void SetChallengeStage(int32_t stage) override;
  float GetRoundTime() override;
  bool IsSuddenDeath() override;
  bool IsReplayRequested() override;
  const GamePad* GetVirtualPad() override;
  void StartMainInTurn() override;
  void CloseWeaponsPanel() override;
  bool IsBriefingBoxActive() override;
  bool IsBriefingBoxVisible() override;
  void ShowBriefingBox() override;
  void HideBriefingBox() override;
  void ExitRound() override;
  void OnLeaveCourse() override;
  bool AreEnemies(const Plob* pA, const Plob* pB) override;
  uint32_t GetInitialTeamStrength(uint32_t team) override;
  uint32_t GetTotalEnemyStrength(uint32_t team) override;
  uint32_t GetStrongestTeam() override;
  uint32_t GetTeamNumPlobs(uint32_t team) override;
  // -1 means there is no such creature. Test for it before converting the result to an unsigned
  // index, where it would become 4294967295.
  int32_t GetTeamPlobIndex(uint32_t team, uint32_t i) override;
  uint32_t GetNumLivePlobs(uint32_t team) override;
  uint32_t GetNumDeadPlobs(uint32_t team) override;
  bool IsPlobNextToPlayForTeam(const Plob* pPlob) override;
  // False means the team has no allied group to report, and group is left untouched.
  bool GetTeamAlliedGroup(uint32_t team, uint32_t& group) override;
  uint32_t GetTeamNumTurns(uint32_t team) override;
  bool GetTeamBallInPlay(uint32_t team) override;
  float GetTeamTime(uint32_t team) override;
  float GetCurrentTeamTime() override;
  uint32_t GetStartingTeam() override;
  int32_t GetCurrentPlayerID() override;
  int32_t GetWinner() override;
  uint32_t GetNumLiveGroups() override;
  int32_t GetExitResult() override;
  void UpdateTeams() override;
  void SetEveryTeamsAmmo(uint32_t weapon, uint8_t count) override;
};
