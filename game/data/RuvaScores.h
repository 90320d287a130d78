// RuvaScores: the score computations several subsystems share, part of the
// common game data: a golf team's running score against par, the score of
// a golf challenge, the survival score with its thirteen bonuses and the
// speed-kill points, and the pitch and volume of the swing power-up sound.
// The turn logic and other game objects update the survival bonus state;
// the scorecard, results screens and HUD read the scores.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "data/RuvaUnlockRules.h"

class RuvaScores : public RuvaUnlockRules {
 public:
  static constexpr uint32_t kNumBonusTypes = 13;
  // The challenge score outside a challenge.
  static constexpr uint32_t kNoChallengeScore = 0xFFFFFFFF;
  // The score card of the current game.
  static constexpr uint32_t kCurrentGameScoreCard = 11;
  static constexpr uint32_t kScoredHoles = 18;

  enum eBonusType : uint32_t {
    kBonus_DoubleKill = 0,
    kBonus_TripleKill = 1,
    kBonus_MultiKill = 2,
    kBonus_FirstBlood = 3,
    kBonus_PunchersChance = 4,
    kBonus_Survivor = 5,
    kBonus_Castaway = 6,
    kBonus_10KillStreak = 7,
    kBonus_20KillStreak = 8,
    kBonus_30KillStreak = 9,
    kBonus_UltraDamage = 10,
    kBonus_QuickDraw = 11,
    kBonus_CratesCollected = 12,
  };

  // Strokes over par so far of a game slot on the current course (holes 0
  // to 17; holes not played add nothing).
  int32_t GetCurrentScore(uint32_t slot) const;
  // The score of the current golf challenge, or kNoChallengeScore outside
  // one.
  uint32_t CalculateCurrentChallengeScore() const;
  // Bonuses (when asked for) + speed-kill points + turns × kills of team 0;
  // each output that is not null receives kills, turns and speed-kill
  // points.
  uint32_t GetCurrentSurvivalScore(bool withBonuses, uint32_t* pKills, uint32_t* pTurns,
                                   uint32_t* pSpeedKillPoints) const;
  // Points of an earned bonus; 0 when not earned or beyond the types.
  uint32_t GetBonusScore(uint32_t type) const;
  // Text key of a bonus; empty beyond the types.
  static XString GetBonusName(uint32_t type);
  void ResetBonusScores();
  // Scores one kill by the time since the previous one.
  void UpdateSpeedKillBonus();
  // Volume and pitch of the power-up sound at a power fraction.
  static void GetPowerUpPitchVolume(float power, float& pitch, float& volume);

  // Survival bonus state, cleared by ResetBonusScores.
  // Milliseconds since the last kill of a computer creature.
  uint32_t m_nKillTimer = 0;
  // Milliseconds of human turns.
  uint32_t m_nHumanTime = 0;
  uint32_t m_nSpeedKillPoints = 0;
  uint32_t m_nDirectFireKills = 0;
  // Kills within 4 seconds of the previous one.
  uint32_t m_nQuickKills = 0;
  uint32_t m_nCratesCollected = 0;
  bool m_bBonus[kNumBonusTypes] = {};
};
