// FlagNeighboursService: what the creatures and the teams tell the flag of
// the hole (IFlagNeighbours): the creature manager's current creature with
// its team, the team logic's turn counts, and the switching off of the
// current creature's golf utility when the ball drops in.
#pragma once

#include "golf/FlagNeighboursFallback.h"

class FlagNeighboursService final : public FlagNeighboursFallback {
 public:
  static FlagNeighboursService& Instance();

  // PlobMan's current creature's position and m_uTeam; false without one.
  bool GetCurrentPlob(XVector3& position, uint32_t& team) override;
  // TeamLogic::GetNumTurns; 0 without a team logic.
  uint32_t GetNumTurns(uint32_t team) override;
  // Plob::SetRuvaUtilityActivity(false, true) on the current creature;
  // nothing without one.
  void SwitchOffRuvaUtility() override;
};
