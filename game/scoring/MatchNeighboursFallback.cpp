/*
 * Gives callers of g_MatchNeighbours an answer that stands for "nothing there" until a real
 * implementation is registered: no creatures, no teams, no pickups.
 */
#include "scoring/MatchNeighboursFallback.h"

namespace {
// Defined ahead of the slot because objects in one source file are constructed in order, so the
// slot below receives a finished fallback.
MatchNeighboursFallback l_theMatchNeighboursFallback;
}  // namespace

GameInterfaceSlot<IMatchNeighbours> g_MatchNeighbours("IMatchNeighbours", l_theMatchNeighboursFallback);

bool MatchNeighboursFallback::GetCurrentPickups(uint32_t& coins, uint32_t& gifts) {
  // Both outputs are zeroed as well, so a caller that ignores the result adds nothing.
  coins = 0;
  gifts = 0;
  return false;
}
uint32_t MatchNeighboursFallback::GetNumPlobs() { return 0; }
int32_t MatchNeighboursFallback::GetCurrentPlobId() { return -1; }
uint32_t* MatchNeighboursFallback::GetPlobStats(uint32_t) { return nullptr; }
bool MatchNeighboursFallback::HasPlobWalked(uint32_t) { return false; }
bool MatchNeighboursFallback::IsPlobInPlay(uint32_t) { return false; }
uint32_t MatchNeighboursFallback::GetPlobSpeechBank(uint32_t) { return 12; }
void MatchNeighboursFallback::PlayPlobSound(uint32_t, uint32_t) {}
XString MatchNeighboursFallback::GetPlobName(uint32_t) { return XString(); }
uint32_t MatchNeighboursFallback::GetPlobTeam(uint32_t) { return 0; }
bool MatchNeighboursFallback::HasTeamLogic() { return false; }
uint32_t MatchNeighboursFallback::GetNumTeams() { return 0; }
