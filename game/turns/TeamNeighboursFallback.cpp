/*
 * Registers a static fallback as the default ITeamNeighbours, answering turn 0 and a match not
 * won.
 */
#include "turns/TeamNeighboursFallback.h"

namespace {
TeamNeighboursFallback l_theTeamNeighboursFallback;
}  // namespace

GameInterfaceSlot<ITeamNeighbours> g_TeamNeighbours("ITeamNeighbours", l_theTeamNeighboursFallback);

uint32_t TeamNeighboursFallback::GetTurnCounter() { return 0; }
bool TeamNeighboursFallback::IsMatchWon() { return false; }
