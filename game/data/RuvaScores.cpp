/*
 * Turns live game state, read through g_InGame and CommonGameData, into scores. Golf and challenge
 * scores are worked out afresh on each call and store nothing. Survival scoring carries state:
 * UpdateSpeedKillBonus adds points and can earn the quick-draw bonus, GetCurrentSurvivalScore sums
 * what has built up, and ResetBonusScores clears it, so a new survival run starts with a reset.
 * g_InGame must be set before a golf, challenge or survival total is asked for.
 */
#include "data/RuvaScores.h"

#include <cstdio>

#include "base/PlayEvents.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "turns/api/IGameLogic.h"

namespace {

// Rows are looked up by eBonusType value, so their order has to follow that enum.
struct BonusEntry {
  const char* pKey;
  uint32_t points;
};

// Crates collected score 20 each.
const BonusEntry kBonuses[RuvaScores::kNumBonusTypes] = {
    {"FEText.DoubleKill", 50},      {"FEText.TripleKill", 100},     {"FEText.MultiKill", 200},
    {"FEText.FirstBlood", 20},      {"FEText.PunchersChance", 200}, {"FEText.Survivor", 100},
    {"FEText.Castaway", 300},       {"FEText.10KillStreak", 50},    {"FEText.20KillStreak", 250},
    {"FEText.30KillStreak", 500},   {"FEText.UltraDamage", 300},    {"FEText.QuickDraw", 250},
    {"FEText.CratesCollected", 20},
};

// Golf game types of the challenges.
constexpr uint32_t kGameType_SkillShot = 3;
constexpr uint32_t kGameType_TimeAttack = 4;
constexpr uint32_t kGameType_ChipIn = 5;
constexpr uint32_t kGameType_Targets = 6;
constexpr uint32_t kGameType_KeepUps = 7;

// Float to unsigned: negative values and NaN give 0, values of 2^32 and
// above saturate.
uint32_t ToUnsigned(float value) {
  // The negated test also catches NaN, which fails every ordering comparison. Converting NaN or an
  // out-of-range float to an integer is undefined in C++, hence the checks before the cast.
  if (!(value > 0.0f)) return 0;
  if (value >= 4294967296.0f) return 0xFFFFFFFF;
  return uint32_t(value);
}

// Float truncated towards zero to a signed integer, saturating.
int32_t ToSigned(float value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value < -2147483648.0f) return INT32_MIN;
  return int32_t(value);
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

int32_t RuvaScores::GetCurrentScore(uint32_t slot) const {
  // Without the common game data: course 0.
  const uint32_t course = CommonGameData::c_pTheInstance ? CommonGameData::GetCurrentCourse() : 0;
  if (course >= kNumCourses) return 0;
  int32_t score = 0;
  for (uint32_t hole = 0; hole < kScoredHoles; ++hole) {
    const uint32_t strokes = g_InGame->GetStrokes(kCurrentGameScoreCard, slot, hole);
    // Under par the unsigned subtraction wraps and the cast brings it back: 3 strokes on a par 4
    // give 0xFFFFFFFF, which becomes -1.
    if (strokes != 0) score += int32_t(strokes - GetHolePar(course, hole));
  }
  return score;
}

uint32_t RuvaScores::CalculateCurrentChallengeScore() const {
  const uint32_t points = g_InGame->GetTeamHolePoints();
  const int64_t timer = g_InGame->GetCurrentTimer();
  // The timer holds the seconds left plus one, so 31 becomes 30000 milliseconds. The 64-bit type
  // keeps the multiplication from overflowing before the clamps below.
  int64_t remaining = (timer - 1) * 1000;
  if (remaining < 0) remaining = 0;
  const uint32_t t = remaining > 0xFFFFFFFF ? 0xFFFFFFFF : uint32_t(remaining);
  const float teamTime = g_InGame->GetCurrentTeamTime();

  // Without the common game data: career play, no challenge.
  switch (CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0) {
    case kGameType_SkillShot:
    case kGameType_TimeAttack:
    case kGameType_Targets: {
      if (t == 0) return points;
      // The product wraps at 32 bits before it becomes a float.
      const uint32_t product = t * points;
      const uint32_t score = ToUnsigned(float(product) * m_SkillShot_ScoreMultiplier);
      // The time factor can only raise the result, which never drops below the plain hole points.
      return score < points ? points : score;
    }
    case kGameType_ChipIn:
      return ToUnsigned(float(points) * teamTime * m_ChipIn_ScoreMultiplier);
    case kGameType_KeepUps:
      // Zero points count as one, so time alone still scores.
      return uint32_t(ToSigned(teamTime * float(points != 0 ? points : 1) * m_KeepUps_ScoreMultiplier));
    default:
      return kNoChallengeScore;
  }
}

uint32_t RuvaScores::GetBonusScore(uint32_t type) const {
  if (type >= kNumBonusTypes || !m_bBonus[type]) return 0;
  // Crates need both the earned flag and a count: with the flag set, three crates give 60.
  if (type == kBonus_CratesCollected) return kBonuses[type].points * m_nCratesCollected;
  return kBonuses[type].points;
}

XString RuvaScores::GetBonusName(uint32_t type) {
  if (type >= kNumBonusTypes) return XString();
  return XString(kBonuses[type].pKey);
}

uint32_t RuvaScores::GetCurrentSurvivalScore(bool withBonuses, uint32_t* pKills, uint32_t* pTurns,
                                             uint32_t* pSpeedKillPoints) const {
  uint32_t bonus = 0;
  if (withBonuses)
    for (uint32_t type = 0; type < kNumBonusTypes; ++type) bonus += GetBonusScore(type);
  const uint32_t kills = g_InGame->GetTeamKills(0);
  const uint32_t turns = g_InGame->GetNumTurns(0);
  if (pKills) *pKills = kills;
  if (pTurns) *pTurns = turns;
  if (pSpeedKillPoints) *pSpeedKillPoints = m_nSpeedKillPoints;
  return bonus + m_nSpeedKillPoints + turns * kills;
}

void RuvaScores::ResetBonusScores() {
  m_nKillTimer = 0;
  m_nHumanTime = 0;
  m_nSpeedKillPoints = 0;
  m_nDirectFireKills = 0;
  m_nQuickKills = 0;
  m_nCratesCollected = 0;
  std::printf("\n\n*************** SURVIVAL!!!! ******* \n");
  for (bool& b : m_bBonus) b = false;
}

void RuvaScores::UpdateSpeedKillBonus() {
  // Whole seconds decide the band, so 4999 ms still earns 100 points and 5000 ms earns 80. The
  // timer is only read here, not restarted.
  const uint32_t seconds = m_nKillTimer / 1000;
  uint32_t points;
  if (seconds <= 4) {
    points = 100;
    ++m_nQuickKills;
  } else if (seconds <= 9) {
    points = 80;
  } else if (seconds <= 14) {
    points = 60;
  } else if (seconds <= 19) {
    points = 40;
  } else if (seconds <= 24) {
    points = 25;
  } else if (seconds <= 29) {
    points = 15;
  } else {
    points = 5;
  }
  m_nSpeedKillPoints += points;
  // The tenth quick kill earns the bonus. The flag keeps the commentary from repeating on later
  // kills until ResetBonusScores clears it.
  if (m_nQuickKills > 9 && !m_bBonus[kBonus_QuickDraw]) {
    m_bBonus[kBonus_QuickDraw] = true;
    PlayEvents::Commentary(g_FrontEnd->GetText(kBonuses[kBonus_QuickDraw].pKey));
  }
}

void RuvaScores::GetPowerUpPitchVolume(float power, float& pitch, float& volume) {
  // Volume is full from 0.3 power upwards while pitch climbs from 0.3 to 1 over the whole range;
  // power 0.15 gives volume 0.5 and pitch 0.405.
  volume = Clamp01(power / 0.3f);
  pitch = Clamp01(0.3f + 0.7f * power);
}
