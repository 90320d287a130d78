/*
 * Does the arithmetic behind a match's statistics: the hard-cases value, the wager and its pots,
 * and the completion flags. HardCases expects StartRound first and then StartTurn and EndTurn in
 * pairs. Decide turns an Outcome into a result and divides the four pots in place through
 * WinnersShare or DrawShare.
 */
#include <algorithm>

#include "match/WiFiGame.h"

namespace WiFiGame {

// m_value is left alone, so it goes on adding up across rounds.
void HardCases::StartRound() {
  m_teamIndex = -1;
  m_teamValue = 0;
  m_scale = 2.0f;
}

void HardCases::StartTurn(int32_t team, uint32_t enemyStrength) {
  m_teamIndex = team;
  m_teamValue = team >= 0 ? enemyStrength : 0;
}

// Later turns of a round weigh less. After StartRound, a fall from 300 to 200 adds 100 * 2.0 =
// 200, and the same loss in the next counted turn adds 180. Without a started turn nothing is
// added and the scale stays.
uint32_t HardCases::EndTurn(uint32_t enemyStrength) {
  if (m_teamIndex < 0) return 0;
  const uint32_t loss = m_teamValue > enemyStrength ? m_teamValue - enemyStrength : 0;
  m_teamValue = loss;
  m_value += (float)loss * m_scale;
  m_scale *= 0.9f;
  m_teamIndex = -1;
  return loss;
}

// The wager is a tenth of the points, at least 1 and at most 1000000. 95 points give 9 and leave
// 86; 10 points still give 1 but stay at 10.
int64_t TakeWager(int64_t* pPoints) {
  const int64_t wager = std::clamp<int64_t>(*pPoints / 10, 1, 1000000);
  // Points that a subtraction would take below 10 (or past the lowest
  // value) are 10.
  *pPoints = *pPoints < 10 + wager ? 10 : *pPoints - wager;
  return wager;
}

int64_t PostedPoints(int64_t points, int64_t pot) {
  // Each held to the board's range first, so that the sum cannot overflow.
  const int64_t held = std::clamp<int64_t>(points, 0, kMaxPoints);
  return std::clamp<int64_t>(held + std::clamp<int64_t>(pot, -kMaxPoints, kMaxPoints), 0, kMaxPoints);
}

int64_t WinnersShare(int64_t pot, int64_t winners) {
  // No winners count as one, which avoids a division by zero. A pot of 10 for 3 winners gives 3 +
  // 1 = 4 each.
  const int64_t w = winners > 0 ? winners : 1;
  // Rounded up without forming pot + w - 1, which could overflow.
  return pot / w + (pot % w > 0 ? 1 : 0);
}

// Rounded toward zero, unlike WinnersShare: a pot of 10 over 4 slots gives 2 each.
int64_t DrawShare(int64_t pot, int64_t slots) { return slots > 0 ? pot / slots : 0; }

void SetCompletionFlag(uint64_t* pFlags, uint64_t count, bool bSet) {
  const uint32_t slot = (uint32_t)(count % 100);
  // Each word holds 50 slots: count 173 is slot 73, which is bit 23 of the second word.
  uint64_t& word = pFlags[slot < 50 ? 0 : 1];
  const uint64_t bit = 1ull << (slot % 50);
  word = bSet ? word | bit : word & ~bit;
}

// False means there is nothing to decide, and neither output is touched.
bool Decide(const Outcome& outcome, int32_t* pResult, int64_t* pPots) {
  if (!outcome.m_bTeamLogic || outcome.m_localSlot < 0) return false;
  if (outcome.m_gameType == 2 || outcome.m_liveGroups == 1) {
    // On a loss the pots keep their full, undivided amounts. An unknown winner group also counts
    // as a loss here, not as a draw.
    if (outcome.m_winnerGroup < 0 || outcome.m_winnerGroup != outcome.m_localGroup) {
      *pResult = -1;
      return true;
    }
    *pResult = 1;
    for (int m = 0; m < 4; ++m) pPots[m] = WinnersShare(pPots[m], outcome.m_localGroupSlots);
    return true;
  }
  *pResult = 0;
  for (int m = 0; m < 4; ++m) pPots[m] = DrawShare(pPots[m], outcome.m_slots);
  return true;
}

}  // namespace WiFiGame
