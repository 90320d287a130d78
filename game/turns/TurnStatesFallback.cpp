/*
 * Gives g_TurnStates a default that drops state updates; it is defined before the slot receiving
 * it.
 */
#include "turns/TurnStatesFallback.h"

#include "turns/TurnLogic.h"

namespace {
TurnStatesFallback l_theTurnStatesFallback;
}  // namespace

GameInterfaceSlot<ITurnStates> g_TurnStates("ITurnStates", l_theTurnStatesFallback);

void TurnStatesFallback::UpdateState(TurnLogic&, uint32_t, uint32_t) {}
