// A configurable stand-in for the areas scoring asks through
// IScoringNeighbours: a current creature, team turn counts, the hole's
// par, the flag, the rounds, the club, the surfaces and the pixel scale,
// and a record of the sounds played and forfeits counted.
#pragma once

#include <cstdint>
#include <vector>

#include "scoring/ScoringNeighboursFallback.h"

class ScoringNeighboursFake : public ScoringNeighboursFallback {
 public:
  bool GetCurrentPlobTeam(uint32_t& team) override {
    if (!m_bHasPlob) return false;
    team = m_uTeam;
    return true;
  }
  bool GetCurrentPlobPosition(XVector3& position) override {
    if (!m_bHasPlob) return false;
    position = m_PlobPosition;
    return true;
  }
  void PlayCurrentPlobSound(uint32_t sound) override { m_Sounds.push_back(sound); }
  uint32_t GetNumTurns(uint32_t team) override { return team < 4 ? m_Turns[team] : 0; }
  void IncNumShotsEndedAsForfeitOfCurrentTeam() override { ++m_uForfeits; }
  uint32_t GetCurrentHolePar() override { return m_uPar; }
  bool GetFlagPosition(XVector3& position) override {
    if (!m_bHasFlag) return false;
    position = m_FlagPosition;
    return true;
  }
  bool IsFlagBallInHole() override { return m_bBallInHole; }
  void SetFlagBallInHole(bool inHole) override { m_bBallInHole = inHole; }
  bool HasWeaponMan() override { return m_bHasWeaponMan; }
  bool GetShotRound(eShotRound which, RoundState& state) override {
    if (!m_bHasRound[which]) return false;
    state = m_Round[which];
    return true;
  }
  uint32_t GetSelectedClub() override { return m_uClub; }
  // Surface kind by the point's x: below m_fSurfaceSplit the first kind,
  // from it the second; none when m_bHasSurfaces is false.
  bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) override {
    if (!m_bHasSurfaces) return false;
    kind = point.x < m_fSurfaceSplit ? m_uSurfaceLeft : m_uSurfaceRight;
    return true;
  }
  float GetLandscapePixelScaleX() override { return m_fPixelScale; }

  bool m_bHasPlob = false;
  uint32_t m_uTeam = 0;
  XVector3 m_PlobPosition{0.0f, 0.0f, 0.0f};
  std::vector<uint32_t> m_Sounds;
  uint32_t m_Turns[4] = {0, 0, 0, 0};
  uint32_t m_uForfeits = 0;
  uint32_t m_uPar = 4;
  bool m_bHasFlag = false;
  XVector3 m_FlagPosition{0.0f, 0.0f, 0.0f};
  bool m_bBallInHole = false;
  bool m_bHasWeaponMan = false;
  bool m_bHasRound[3] = {false, false, false};
  RoundState m_Round[3];
  uint32_t m_uClub = 0;
  bool m_bHasSurfaces = false;
  float m_fSurfaceSplit = 0.0f;
  uint32_t m_uSurfaceLeft = 0;
  uint32_t m_uSurfaceRight = 0;
  float m_fPixelScale = 1.0f;
};
