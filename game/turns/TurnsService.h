// TurnsService: the turn logic's answers to the areas below it (ITurns),
// served by the running turn logic (TurnLogic): its main state and the
// challenge's win condition, countdown and countdown sounds; and by the
// running team logic (TeamLogic): the teams and the forfeits they count;
// and by the hole's exit points (ExitPointMan): whether a point lies within
// one. The turn logic also keeps the live number of the hole's collision
// areas. Without them it answers as the fallback does. The program's
// composition registers Instance() in g_Turns.
#pragma once

#include "data/TurnsFallback.h"

class TurnsService final : public TurnsFallback {
 public:
  // The program's one service.
  static TurnsService& Instance();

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
};
