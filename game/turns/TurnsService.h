// TurnsService: the turn logic's answers to the areas below it (ITurns),
// served by the running turn logic (TurnLogic): its main state and the
// challenge's win condition, countdown and countdown sounds; and by the
// running team logic (TeamLogic): the teams, the forfeits they count and
// their ammunition and weapon delays; the weapons panel's bit and its
// opening by the steal; and by the hole's exit points (ExitPointMan):
// whether a point lies within one, and the points the creature manager
// adds. The turn logic also keeps the live number of the hole's collision
// areas. Without them it answers as the fallback does. The program's
// composition registers Instance() in g_Turns.
#pragma once

#include "turns/api/TurnsFallback.h"

class TurnsService final : public TurnsFallback {
 public:
  // The program's one service.
  static TurnsService& Instance();
  // Instance() while a turn logic runs, else null: the door for the areas
  // above that do nothing without one.
  static TurnsService* Running();
  // Instance() while a team logic runs, else null: the door to the teams
  // for the areas above that do nothing without one.
  static TurnsService* Teams();

  uint32_t GetTurnState() override;
  bool IsCameraInputBlocked() override;
  void StopCountdownTimerSounds() override;
  bool ProcessWinCondition(bool bUpdate) override;
  float GetCountdownTimeLeft() override;
  bool HasTeamLogic() override;
  uint32_t GetNumTeams() override;
  void IncNumShotsEndedAsForfeitOfCurrentTeam() override;
  bool IsWithinExitPoint(const XVector3& point) override;
  bool GetLiveCollisionAreaCount(uint32_t& count) override;
  void SetLiveCollisionAreaCount(uint32_t count) override;
  // The team logic's teams, strength, ammunition, surrender and enemy, and
  // the turn logic's state and damage count; without them, as the fallback.
  bool IsAITeam(uint32_t team) override;
  bool IsTeamLocal(uint32_t team) override;
  bool GetTurnLogicState(uint32_t& state) override;
  uint32_t GetTeamStrength(uint32_t team) override;
  void IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t amount) override;
  void AddPlobDamage(int32_t amount, bool bOwn) override;
  void SurrenderTeam(uint32_t team) override;
  Plob* GetAnEnemy(const Plob* pPlob) override;
  // The team logic's winner and the team's allied group, dance index and
  // dead creatures; false without a team logic or a winner.
  bool GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) override;
  // ExitPointMan::AddExitPoint; the point is dropped without a manager.
  void AddExitPoint(const XVector3& point) override;
  uint32_t GetTeamAmmo(uint32_t team, uint32_t weapon) override;
  uint32_t GetTeamTurnDelay(uint32_t team, uint32_t weapon) override;
  uint32_t GetTeamNumShotsEndedAsForfeit(uint32_t team) override;
  void ReduceTeamAmmo(uint32_t team, uint32_t weapon) override;
  // The turn logic's weapons-panel bit; false without a turn logic.
  bool IsWeaponsPanelOpen() override;
  // The turn logic opens the weapons panel as the club button does: the
  // golf bag on its clubs, targeting ended; the team is not used.
  void OpenWeaponsPanel(uint32_t team) override;
  // The turn logic's own state and steps for the areas above it; without a
  // turn logic, as the fallback.
  bool HasTurnLogic() override;
  uint32_t GetTurnCounter() override;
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
  // The team logic's teams, strengths, strokes, times, winner and groups
  // for the areas above it; without a team logic, as the fallback.
  bool AreEnemies(const Plob* pA, const Plob* pB) override;
  uint32_t GetInitialTeamStrength(uint32_t team) override;
  uint32_t GetTotalEnemyStrength(uint32_t team) override;
  uint32_t GetStrongestTeam() override;
  uint32_t GetTeamNumPlobs(uint32_t team) override;
  int32_t GetTeamPlobIndex(uint32_t team, uint32_t i) override;
  uint32_t GetNumLivePlobs(uint32_t team) override;
  uint32_t GetNumDeadPlobs(uint32_t team) override;
  bool IsPlobNextToPlayForTeam(const Plob* pPlob) override;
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
