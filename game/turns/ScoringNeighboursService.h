// ScoringNeighboursService: the turns' side of IScoringNeighbours, the
// interface golf scoring and the shot events reach the areas above them
// through. It answers from the running creature manager, team logic,
// weapon manager (its rounds and the club in hand), collision manager and
// flag manager, the landscape and the course catalogue of the common game
// data. A creature's numbered sounds keep the interface's fallback answers
// until their owner lands. The program's composition registers Instance()
// in g_ScoringNeighbours.
#pragma once

#include "scoring/ScoringNeighboursFallback.h"

class ScoringNeighboursService final : public ScoringNeighboursFallback {
 public:
  // The program's one service.
  static ScoringNeighboursService& Instance();

  bool GetCurrentPlobTeam(uint32_t& team) override;
  bool GetCurrentPlobPosition(XVector3& position) override;
  uint32_t GetNumTurns(uint32_t team) override;
  void IncNumShotsEndedAsForfeitOfCurrentTeam() override;
  uint32_t GetCurrentHolePar() override;
  // The running flag manager's flag: its position and ball-in-hole bit;
  // without a flag, no position, not in the hole, and a change is dropped.
  bool GetFlagPosition(XVector3& position) override;
  bool IsFlagBallInHole() override;
  void SetFlagBallInHole(bool inHole) override;
  bool HasWeaponMan() override;
  // The weapon manager's active round, golf ball or golf mine.
  bool GetShotRound(eShotRound which, RoundState& state) override;
  uint32_t GetSelectedClub() override;
  bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) override;
  float GetLandscapePixelScaleX() override;
};
