// What callers of IScoringNeighbours get while nothing is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "scoring/IScoringNeighbours.h"

class ScoringNeighboursFallback : public IScoringNeighbours {
 public:
  bool GetCurrentPlobTeam(uint32_t& team) override;
  bool GetCurrentPlobPosition(XVector3& position) override;
  void PlayCurrentPlobSound(uint32_t sound) override;
  uint32_t GetNumTurns(uint32_t team) override;
  void IncNumShotsEndedAsForfeitOfCurrentTeam() override;
  uint32_t GetCurrentHolePar() override;
  bool GetFlagPosition(XVector3& position) override;
  bool IsFlagBallInHole() override;
  void SetFlagBallInHole(bool inHole) override;
  bool HasWeaponMan() override;
  bool GetShotRound(eShotRound which, RoundState& state) override;
  uint32_t GetSelectedClub() override;
  bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) override;
  float GetLandscapePixelScaleX() override;
};
