/*
 * Finds golf score cards by number and reads or writes their entries. Every access goes through
 * GetScoreCard, then GetPlayer, then GetHole, each of which answers null when its step fails, so
 * the public readers and writers need only one test. The custom card is owned here and must be
 * created before it can be used, while the other cards come from the current profile.
 * CalculateAIStats joins the random stream, the probability table and SetStrokes to fill in a hole
 * for the computer players.
 */
#include "golf/ScoreCardMan.h"

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/HoleScoreData.h"
#include "data/PlayerScoreData.h"
#include "profile/UserProfileMan.h"

// Each row adds up to 1. On a par 4 the entries stand for 2 to 6 strokes, and the rows average
// about 4.8, 4.05 and 3.3.
const float ScoreCardMan::ms_fStrokeProbsAI[kNumAIRows][kNumAIEntries] = {
    {0.0f, 0.1f, 0.2f, 0.5f, 0.2f},
    {0.1f, 0.25f, 0.25f, 0.3f, 0.1f},
    {0.2f, 0.4f, 0.3f, 0.1f, 0.0f},
};

ScoreCardMan m_ScoreCardMan;
ScoreCardMan* ScoreCardMan::c_pTheInstance = &m_ScoreCardMan;

ScoreCardMan::ScoreCardMan() = default;

ScoreCardMan::~ScoreCardMan() {
  // Destroying another instance must not clear the pointer to the global one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  // The global instance goes at process exit, after the engine's class
  // objects may have gone: the card is left to the teardown.
  if (this == &m_ScoreCardMan) {
    m_pCustomGameScoreCard.Detach();
  }
}

GameScoreData* ScoreCardMan::GetScoreCard(uint32_t card) const {
  if (card == kScoreCard_CustomGame) return m_pCustomGameScoreCard.Get();
  uint32_t course = 0;
  bool bCampaign = false;
  if (card < kScoreCard_Tournament) {
    course = card;
    bCampaign = true;
  } else if (card < kScoreCard_CustomGame) {
    // Card 7, for example, is the tournament card of course 2.
    course = card - kScoreCard_Tournament;
  } else if (card == kScoreCard_CurrentGame) {
    // Without the common game data no game is set up.
    if (!CommonGameData::c_pTheInstance) return nullptr;
    course = CommonGameData::GetCurrentCourse();
    switch (CommonGameData::GetRuvaGameType()) {
      case 0:
        bCampaign = true;
        break;
      case 1:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
        break;
      case 2:
        // The custom card returns before the profile test below, so a custom game keeps its scores
        // without a current profile.
        return m_pCustomGameScoreCard.Get();
      default:
        return nullptr;
    }
  } else {
    return nullptr;
  }
  // The profile's cards exist only while a profile is current; the store
  // answers null for a course it keeps no card for.
  if (!UserProfileMan::GetCurrent()) return nullptr;
  return bCampaign ? UserProfileMan::GetCampaignScoreCard(course) : UserProfileMan::GetTournamentScoreCard(course);
}

PlayerScoreData* ScoreCardMan::GetPlayer(uint32_t card, uint32_t player) const {
  const GameScoreData* pCard = GetScoreCard(card);
  if (!pCard || player >= pCard->m_PlayerData.GetCount()) return nullptr;
  return pCard->m_PlayerData[player];
}

// The card is only read on the way down, but the entry comes back writable because the setters
// change it in place.
HoleScoreData* ScoreCardMan::GetHole(uint32_t card, uint32_t player, uint32_t hole) const {
  const PlayerScoreData* pPlayer = GetPlayer(card, player);
  if (!pPlayer || hole >= pPlayer->m_HoleData.GetCount()) return nullptr;
  return pPlayer->m_HoleData[hole];
}

uint32_t ScoreCardMan::GetNumPlayersInScoreCard(uint32_t card) const {
  const GameScoreData* pCard = GetScoreCard(card);
  return pCard ? pCard->m_PlayerData.GetCount() : 0;
}

void ScoreCardMan::CreateCustomGameScoreCard(uint32_t teams) {
  // The old card goes first, and the new one is installed only when complete. Zero teams give a
  // card without players, not a null card.
  m_pCustomGameScoreCard = nullptr;
  if (teams > kMaxCustomPlayers) {
    g_PlobsVAZ_LogContext.Warning().PrintF("ScoreCardMan: %u teams for the custom card; it holds %u\n", (unsigned)teams,
                                           (unsigned)kMaxCustomPlayers);
    teams = kMaxCustomPlayers;
  }
  ZymPtr<GameScoreData> pCard(ZymCreate<GameScoreData>());
  for (uint32_t t = 0; t < teams; ++t) {
    ZymPtr<PlayerScoreData> pPlayer(ZymCreate<PlayerScoreData>());
    for (uint32_t h = 0; h < kNumHoles; ++h) {
      ZymPtr<HoleScoreData> pHole(ZymCreate<HoleScoreData>());
      pHole->SetStrokes(0);
      pHole->SetTime(0);
      pHole->SetDamage(0);
      pPlayer->m_HoleData.Append(pHole.Get());
    }
    pCard->m_PlayerData.Append(pPlayer.Get());
  }
  m_pCustomGameScoreCard = pCard;
}

void ScoreCardMan::ResetScoreCard(uint32_t card, bool bClearNames) {
  const GameScoreData* pCard = GetScoreCard(card);
  if (!pCard) return;
  for (uint32_t p = 0; p < pCard->m_PlayerData.GetCount(); ++p) {
    PlayerScoreData* pPlayer = pCard->m_PlayerData[p];
    // Empty entries in the player and hole lists are skipped, and the rest are still reset.
    if (!pPlayer) continue;
    if (bClearNames) pPlayer->SetName(XString());
    for (uint32_t h = 0; h < pPlayer->m_HoleData.GetCount(); ++h) {
      HoleScoreData* pHole = pPlayer->m_HoleData[h];
      if (!pHole) continue;
      pHole->SetStrokes(0);
      pHole->SetTime(0);
      pHole->SetDamage(0);
    }
  }
}

XString ScoreCardMan::GetPlayerName(uint32_t card, uint32_t player) const {
  const PlayerScoreData* pPlayer = GetPlayer(card, player);
  return pPlayer ? pPlayer->GetName() : XString();
}

void ScoreCardMan::SetPlayerName(uint32_t card, uint32_t player, const XString& name) {
  if (PlayerScoreData* pPlayer = GetPlayer(card, player)) pPlayer->SetName(name);
}

void ScoreCardMan::SetTime(uint32_t card, uint32_t player, uint32_t hole, uint32_t time) {
  if (HoleScoreData* pHole = GetHole(card, player, hole)) pHole->SetTime(time);
}

uint32_t ScoreCardMan::GetStrokes(uint32_t card, uint32_t player, uint32_t hole) const {
  const HoleScoreData* pHole = GetHole(card, player, hole);
  return pHole ? pHole->GetStrokes() : 0;
}

void ScoreCardMan::SetStrokes(uint32_t card, uint32_t player, uint32_t hole, uint32_t strokes) {
  if (HoleScoreData* pHole = GetHole(card, player, hole)) pHole->SetStrokes(strokes);
}

uint32_t ScoreCardMan::GetAIStrokes(uint32_t player, uint32_t par, float draw) {
  if (player == 0) return par;
  const float* pRow = ms_fStrokeProbsAI[(player - 1) % kNumAIRows];
  // Par stands as the answer if rounding leaves the full sum just under the draw. The signed
  // 64-bit type lets a low par go negative instead of wrapping: par 1 with entry 0 gives -1, which
  // is raised to 1 below.
  int64_t strokes = par;
  float sum = 0.0f;
  for (uint32_t k = 0; k < kNumAIEntries; ++k) {
    sum += pRow[k];
    if (sum >= draw) {
      strokes = (int64_t)par - 2 + (int64_t)k;
      break;
    }
  }
  if (strokes < 1) return 1;
  return strokes > (int64_t)UINT32_MAX ? UINT32_MAX : (uint32_t)strokes;
}

void ScoreCardMan::CalculateAIStats(uint32_t card, uint32_t hole, uint32_t par) {
  const uint32_t players = GetNumPlayersInScoreCard(card);
  // Player 0 is never drawn for, so a card with fewer than two players takes nothing from the
  // random stream.
  if (players < 2) return;
  for (uint32_t i = 1; i < players; ++i) {
    // Every peer and every replay draws the same values: one draw per
    // computer player whether or not its hole entry exists.
    const float draw = XApp::SSRLogicalRandFloat();
    SetStrokes(card, i, hole, GetAIStrokes(i, par, draw));
  }
}

// The order matters: one stroke on a par 3 also matches two under, but counts as a hole in one.
// The 64-bit copies keep par + 4 from overflowing and par - 4 from wrapping on a small par.
uint32_t ScoreCardMan::GetParResult(uint32_t strokes, uint32_t par) {
  const int64_t s = strokes, p = par;
  if (s == 1) return kPar_HoleInOne;
  if (s >= p + 4) return kPar_FourOrMoreOver;
  if (s == p + 3) return kPar_TripleBogey;
  if (s == p + 2) return kPar_DoubleBogey;
  if (s == p + 1) return kPar_Bogey;
  if (s == p) return kPar_Par;
  if (s == p - 1) return kPar_Birdie;
  if (s == p - 2) return kPar_Eagle;
  if (s == p - 3) return kPar_Albatross;
  if (s == p - 4) return kPar_FourUnder;
  // What remains is at least five under, such as 2 strokes on a par 7.
  return kPar_FiveOrMoreUnder;
}
