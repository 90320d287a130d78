// What callers of ITurns get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "data/ITurns.h"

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
  bool GetLiveCollisionAreaCount(uint32_t& count) override;
  void SetLiveCollisionAreaCount(uint32_t count) override;
};
