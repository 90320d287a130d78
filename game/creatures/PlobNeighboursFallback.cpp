#include "creatures/PlobNeighboursFallback.h"

namespace {
PlobNeighboursFallback l_thePlobNeighboursFallback;
}  // namespace

GameInterfaceSlot<IPlobNeighbours> g_PlobNeighbours("IPlobNeighbours", l_thePlobNeighboursFallback);

bool PlobNeighboursFallback::IsAITeam(uint32_t) { return false; }
bool PlobNeighboursFallback::GetTurnLogicState(uint32_t&) { return false; }
