#include "turns/TurnStatesFallback.h"

namespace {
TurnStatesFallback l_theTurnStatesFallback;
}  // namespace

GameInterfaceSlot<ITurnStates> g_TurnStates("ITurnStates", l_theTurnStatesFallback);

void TurnStatesFallback::UpdateState(TurnLogic&, uint32_t, uint32_t) {}
void TurnStatesFallback::ProcessInput(TurnLogic&, uint32_t, uint32_t, uint32_t) {}
bool TurnStatesFallback::ProcessWinCondition(TurnLogic&, bool) { return false; }
void TurnStatesFallback::UpdateReplayStep(TurnLogic&) {}
