// The turn logic's survival waves: the dead computer creatures brought
// back after each turn, and the announcements of a survival game.
#include <cstdio>

#include "base/PlayEvents.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

namespace {

// The creature whose health the first-blood announcement looks at, and
// the health it must still have.
constexpr uint32_t kFirstBloodPlob = 0;
constexpr int32_t kFirstBloodHealth = 200;
// The punch count above which the punchers' announcement shows.
constexpr uint32_t kPunchersCount = 4;
// Seconds of survival after which the survivor and castaway
// announcements show.
constexpr uint32_t kSurvivorSeconds = 600;
constexpr uint32_t kCastawaySeconds = 1200;
// Team 0's damage at which the ultra-damage announcement shows.
constexpr uint32_t kUltraDamage = 1000;
// The game slot of the computer side, whose character toughens.
constexpr uint32_t kComputerSlot = 1;

void ShowLine(const char* pKey) { PlayEvents::Commentary(g_FrontEnd->GetText(pKey)); }

// Shows the announcement unless its once-flag is already set, then sets
// the flag (which also earns the bonus in the survival score).
void AnnounceOnce(CommonGameData& game, uint32_t bonus, const char* pKey) {
  if (bonus >= RuvaScores::kNumBonusTypes || game.m_bBonus[bonus]) return;
  game.m_bBonus[bonus] = true;
  ShowLine(pKey);
}

// The wave a number of kills brings back: the computer character, the
// health of the returning creature and its once-announcement (-1: none).
struct Wave {
  uint8_t character;
  int32_t health;
  int32_t announcement;
};

Wave WaveForKills(uint32_t kills) {
  if (kills > 15) return {5, 50, 3};
  if (kills >= 12) return {5, 40, 2};
  if (kills >= 8) return {5, 30, 1};
  if (kills >= 4) return {2, 20, 0};
  return {3, 10, -1};
}

const char* const kNextWaveKeys[4] = {"FEText.NextWave1", "FEText.NextWave2", "FEText.NextWave3", "FEText.NextWave4"};

}  // namespace

void TurnLogic::RespawnAIPlobs() {
  CreaturesService* pMan = CreaturesService::Running();
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  if (!pMan || !pGame) return;
  const Plob* pCurrent = CurrentPlob();
  const bool bHumanCurrent = pCurrent && !pCurrent->IsAI();
  uint32_t killed = 0;
  for (uint32_t i = 0; i < pMan->GetNumPlobs() && i < PlobMan::kMaxPlobs; ++i) {
    Plob* pPlob = pMan->GetPlob(i);
    if (!pPlob || !pPlob->IsAI() || pPlob->m_iHitPoints != 0) continue;
    if (bHumanCurrent) {
      pGame->UpdateSpeedKillBonus();
      pGame->m_nKillTimer = 0;
    }
    DoSurvivalUpdate(pPlob, i);
    ++killed;
  }

  if (killed == 2)
    AnnounceOnce(*pGame, RuvaScores::kBonus_DoubleKill, "FEText.DoubleKill");
  else if (killed == 3)
    AnnounceOnce(*pGame, RuvaScores::kBonus_TripleKill, "FEText.TripleKill");
  else if (killed >= 4)
    AnnounceOnce(*pGame, RuvaScores::kBonus_MultiKill, "FEText.MultiKill");
  const Plob* pFirst = pMan->GetPlob(kFirstBloodPlob);
  if (killed >= 1 && pFirst && pFirst->m_iHitPoints == kFirstBloodHealth)
    AnnounceOnce(*pGame, RuvaScores::kBonus_FirstBlood, "FEText.FirstBlood");
  // The punch count is what the fire punch's qualifying hits raise.
  if (pGame->GetSurvivalKills() > kPunchersCount)
    AnnounceOnce(*pGame, RuvaScores::kBonus_PunchersChance, "FEText.Punchers");
  const uint32_t seconds = pGame->m_nHumanTime / 1000;
  if (seconds > kSurvivorSeconds) AnnounceOnce(*pGame, RuvaScores::kBonus_Survivor, "FEText.Survivor");
  if (seconds > kCastawaySeconds) AnnounceOnce(*pGame, RuvaScores::kBonus_Castaway, "FEText.Castaway");

  const XString label = g_FrontEnd->GetText("FEText.CurrentScore");
  char line[256];
  std::snprintf(line, sizeof(line), "%s %d", label.c_str(),
                (int)pGame->GetCurrentSurvivalScore(true, nullptr, nullptr, nullptr));
  PlayEvents::Commentary(XString(line));
}

void TurnLogic::DoSurvivalUpdate(Plob* pPlob, uint32_t index) {
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  if (!pPlob || !pGame) return;
  uint32_t kills = 0, damage = 0, best1 = 0, best2 = 0;
  if (const TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->GetTeamStats(0, kills, damage, best1, best2);

  // The 10th, 20th and 30th kills are announced the first time instead of
  // bringing the creature back; it stays dead until the next kill's wave.
  struct Milestone {
    uint32_t kills;
    uint32_t bonus;
    const char* pKey;
  };
  static const Milestone kMilestones[] = {{10, RuvaScores::kBonus_10KillStreak, "FEText.10Kill"},
                                          {20, RuvaScores::kBonus_20KillStreak, "FEText.20Kill"},
                                          {30, RuvaScores::kBonus_30KillStreak, "FEText.30Kill"}};
  bool bMilestone = false;
  for (const Milestone& m : kMilestones)
    if (kills == m.kills && !pGame->m_bBonus[m.bonus]) {
      AnnounceOnce(*pGame, m.bonus, m.pKey);
      bMilestone = true;
    }

  if (!bMilestone) {
    const Wave wave = WaveForKills(kills);
    CommonGameData::SetGameSlotTeamCPUCharacter(kComputerSlot, wave.character);
    pPlob->SurvivalTeleportRespawn(wave.health);
    PlayEvents::PlobRenamed(index);
    if (wave.announcement >= 0 && m_bSurvivalAnnounced[wave.announcement] == 0) {
      m_bSurvivalAnnounced[wave.announcement] = 1;
      ShowLine(kNextWaveKeys[wave.announcement]);
    }
  }

  if (damage >= kUltraDamage) AnnounceOnce(*pGame, RuvaScores::kBonus_UltraDamage, "FEText.UltraDamage");
}
