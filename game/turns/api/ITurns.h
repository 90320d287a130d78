// ITurns: what the areas below the turns ask of the turn logic, the team
// logic and the exit points: the turn's main state, the challenge's win
// condition, countdown and countdown sounds, the weapons panel's hold on the
// view, the teams and their shots ended as forfeits, whether a point lies
// within an exit point, and the live number of the hole's collision areas.
// The event banners, the match statistics, golf scoring, the cameras, the
// physics and the landscape's random placements ask it. The creatures ask
// it of their teams (computer or person, local, strength, ammunition,
// surrender, enemies, victory), of the turn's state and damage count, and
// add the level's exit points. Golf play and the creatures ask it for a
// team's ammunition, delays and forfeits and for the weapons panel.
//
// Reached through g_Turns; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class GamePad;
class Plob;

class ITurns {
 public:
  // The turn logic's main state (eMainState). Unregistered: 0, none.
  virtual uint32_t GetTurnState() = 0;
  // Whether the view ignores the player: the turn logic's weapons panel is
  // open (in a networked match only while the current team plays on this
  // machine). Unregistered: no.
  virtual bool IsCameraInputBlocked() = 0;
  // TurnLogic::StopCountdownTimerSounds. Unregistered: nothing.
  virtual void StopCountdownTimerSounds() = 0;
  // TurnLogic::ProcessWinCondition(bUpdate): whether the challenge's win
  // condition is met. Unregistered: false, never met.
  virtual bool ProcessWinCondition(bool bUpdate) = 0;
  // Seconds left on the challenge's countdown (TurnLogic::GetCurrentTimer).
  // Unregistered: 0.
  virtual float GetCountdownTimeLeft() = 0;
  // Whether the team logic exists, and its number of teams. Unregistered:
  // no team logic, 0 teams.
  virtual bool HasTeamLogic() = 0;
  virtual uint32_t GetNumTeams() = 0;
  // TeamLogic::IncNumShotsEndedAsForfeit for the team whose turn it is
  // (the common game data's current team). Unregistered: nothing is
  // counted.
  virtual void IncNumShotsEndedAsForfeitOfCurrentTeam() = 0;
  // ExitPointMan::IsWithinExitPoint(point, 0, false): whether the point
  // lies within one of the hole's exit points. Unregistered: false, no exit
  // points.
  virtual bool IsWithinExitPoint(const XVector3& point) = 0;
  // The turn logic's live number of the hole's collision areas (the
  // course's and the bunkers blasts added); false without a turn
  // logic. Unregistered: false.
  virtual bool GetLiveCollisionAreaCount(uint32_t& count) = 0;
  // Stores the live number; dropped without a turn logic. Unregistered:
  // nothing.
  virtual void SetLiveCollisionAreaCount(uint32_t count) = 0;

  // ---- The teams and the turn of the creatures -------------------------------
  // TeamLogic::IsAITeam for the game slot. Unregistered: false, every team
  // is played by a person.
  virtual bool IsAITeam(uint32_t team) = 0;
  // TeamLogic::IsTeamLocal. Unregistered: true, every team plays on this
  // machine.
  virtual bool IsTeamLocal(uint32_t team) = 0;
  // The turn logic's main state; false when there is no turn logic.
  // Unregistered: false.
  virtual bool GetTurnLogicState(uint32_t& state) = 0;
  // TeamLogic::GetTeamStrength. Unregistered: 0, a team without strength.
  virtual uint32_t GetTeamStrength(uint32_t team) = 0;
  // TeamLogic::IncreaseAmmo. Unregistered: nothing, the team gets nothing.
  virtual void IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t amount) = 0;
  // TurnLogic::AddPlobDamage. Unregistered: nothing, no turn logic counts
  // the damage.
  virtual void AddPlobDamage(int32_t amount, bool bOwn) = 0;
  // TeamLogic::SurrenderTeam (every creature of the team surrenders).
  // Unregistered: nothing, no team logic.
  virtual void SurrenderTeam(uint32_t team) = 0;
  // TeamLogic::GetAnEnemy. Unregistered: null, no enemy is known.
  virtual Plob* GetAnEnemy(const Plob* pPlob) = 0;
  // Whether the team shares the allied group of the team the team logic
  // records as the winner; then its victory dance index, its dead creatures
  // and the number of teams. Unregistered: false, no team has won.
  virtual bool GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) = 0;
  // ExitPointMan::AddExitPoint with a world point. Unregistered: the point
  // is dropped and the level has no exit points.
  virtual void AddExitPoint(const XVector3& point) = 0;

  // ---- The weapons of a team ----------------------------------------------
  // TeamLogic::GetAmmo, GetTurnDelay and GetNumShotsEndedAsForfeit of the
  // team; 0 without a team logic. Unregistered: 0.
  virtual uint32_t GetTeamAmmo(uint32_t team, uint32_t weapon) = 0;
  virtual uint32_t GetTeamTurnDelay(uint32_t team, uint32_t weapon) = 0;
  virtual uint32_t GetTeamNumShotsEndedAsForfeit(uint32_t team) = 0;
  // TeamLogic::ReduceAmmo for the team; nothing without a team logic.
  // Unregistered: nothing.
  virtual void ReduceTeamAmmo(uint32_t team, uint32_t weapon) = 0;
  // Whether the turn logic's weapons-panel bit (0x1 of its flags) is set.
  // Unregistered: false.
  virtual bool IsWeaponsPanelOpen() = 0;
  // The steal has found a creature of the team: the turn logic opens the
  // weapons panel (TurnLogic::OpenWeaponsPanel). Unregistered: nothing.
  virtual void OpenWeaponsPanel(uint32_t team) = 0;

  // ---- The turn logic, for the areas above it --------------------------------
  // Whether a turn logic runs. Unregistered: false.
  virtual bool HasTurnLogic() = 0;
  // The turns played so far. Unregistered: 0.
  virtual uint32_t GetTurnCounter() = 0;
  // The challenge's stage (the skill shot's group of targets, the hot
  // seat's round), -1 before the first; and setting it. Unregistered: -1,
  // nothing.
  virtual int32_t GetChallengeStage() = 0;
  virtual void SetChallengeStage(int32_t stage) = 0;
  // The round's clock in milliseconds (the chip-in's, which holed balls
  // extend). Unregistered: 0.
  virtual float GetRoundTime() = 0;
  // Whether the match is in sudden death. Unregistered: false.
  virtual bool IsSuddenDeath() = 0;
  // Whether the player asked for the shot's replay. Unregistered: false.
  virtual bool IsReplayRequested() = 0;
  // The pad the turn logic steps the current player with. Unregistered:
  // null.
  virtual const GamePad* GetVirtualPad() = 0;
  // TurnLogic::StartMain_InTurn: the turn goes on after targeting.
  // Unregistered: nothing.
  virtual void StartMainInTurn() = 0;
  // TurnLogic::CloseWeaponsPanel. Unregistered: nothing.
  virtual void CloseWeaponsPanel() = 0;
  // The single-player briefing box: whether the level has one, whether it
  // is on screen, showing and hiding it. Unregistered: false, false,
  // nothing, nothing.
  virtual bool IsBriefingBoxActive() = 0;
  virtual bool IsBriefingBoxVisible() = 0;
  virtual void ShowBriefingBox() = 0;
  virtual void HideBriefingBox() = 0;
  // The scorecard leaves the round, and the course. Unregistered: nothing.
  virtual void ExitRound() = 0;
  virtual void OnLeaveCourse() = 0;

  // ---- The team logic, for the areas above it --------------------------------
  // TeamLogic::AreEnemies: the two creatures play for teams of different
  // allied groups. Unregistered: false.
  virtual bool AreEnemies(const Plob* pA, const Plob* pB) = 0;
  // The team's strength at the start, and the strength of every team not
  // allied with it. Unregistered: 0.
  virtual uint32_t GetInitialTeamStrength(uint32_t team) = 0;
  virtual uint32_t GetTotalEnemyStrength(uint32_t team) = 0;
  // The strongest team. Unregistered: 0.
  virtual uint32_t GetStrongestTeam() = 0;
  // The team's creatures, and the creature manager's index of its i-th
  // creature (-1 for none). Unregistered: 0, -1.
  virtual uint32_t GetTeamNumPlobs(uint32_t team) = 0;
  virtual int32_t GetTeamPlobIndex(uint32_t team, uint32_t i) = 0;
  // The team's live and dead creatures. Unregistered: 0.
  virtual uint32_t GetNumLivePlobs(uint32_t team) = 0;
  virtual uint32_t GetNumDeadPlobs(uint32_t team) = 0;
  // Whether the creature is the next of its team to play. Unregistered:
  // false.
  virtual bool IsPlobNextToPlayForTeam(const Plob* pPlob) = 0;
  // The team's allied group; false for a team beyond the team logic's
  // four. Unregistered: false.
  virtual bool GetTeamAlliedGroup(uint32_t team, uint32_t& group) = 0;
  // The team's strokes (turns) on the hole, and whether its ball is still
  // in play. Unregistered: 0, false.
  virtual uint32_t GetTeamNumTurns(uint32_t team) = 0;
  virtual bool GetTeamBallInPlay(uint32_t team) = 0;
  // The team's time, and the current team's (race, keepie-uppies).
  // Unregistered: 0.
  virtual float GetTeamTime(uint32_t team) = 0;
  virtual float GetCurrentTeamTime() = 0;
  // The team that played first. Unregistered: 0.
  virtual uint32_t GetStartingTeam() = 0;
  // The current player's network id. Unregistered: -1.
  virtual int32_t GetCurrentPlayerID() = 0;
  // The winning team, -1 for none; the allied groups still alive; how the
  // round was left (-1 before it is). Unregistered: -1, 0, -1.
  virtual int32_t GetWinner() = 0;
  virtual uint32_t GetNumLiveGroups() = 0;
  virtual int32_t GetExitResult() = 0;
  // TeamLogic::UpdateTeams: strengths, live groups and the winner brought up
  // to date. Unregistered: nothing.
  virtual void UpdateTeams() = 0;
  // Every team's rounds of a weapon set to a count (the lessons); a weapon
  // beyond the team logic's is ignored. Unregistered: nothing.
  virtual void SetEveryTeamsAmmo(uint32_t weapon, uint8_t count) = 0;

 protected:
  ~ITurns() = default;
};

extern GameInterfaceSlot<ITurns> g_Turns;
