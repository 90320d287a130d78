/*
 * Supplies the slot's default, a stateless object that drops both callbacks; being defined above
 * the slot, it is constructed before it.
 */
#include "frontend/ScorecardHooksFallback.h"

namespace {
ScorecardHooksFallback l_theScorecardHooksFallback;
}  // namespace

GameInterfaceSlot<ScorecardHooks> g_ScorecardHooks("ScorecardHooks", l_theScorecardHooksFallback);

void ScorecardHooksFallback::PushScorecardScreen(ScreenChoiceCallback, ScreenChoiceCallback) {}
bool ScorecardHooksFallback::HasScorecardScreen() { return false; }
uint32_t ScorecardHooksFallback::GetScorecardChoice() { return 0; }
