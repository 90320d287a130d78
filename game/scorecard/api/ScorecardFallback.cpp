/*
 * Gives g_Scorecard its default object, whose push does nothing and whose answers are false or 0.
 */
#include "scorecard/api/ScorecardFallback.h"

namespace {
ScorecardFallback l_theScorecardFallback;
}  // namespace

// Defined after the fallback it refers to, since one source file's objects are constructed in
// order.
GameInterfaceSlot<IScorecard> g_Scorecard("IScorecard", l_theScorecardFallback);

void ScorecardFallback::PushScorecardScreen(ScreenChoiceCallback, ScreenChoiceCallback) {}
bool ScorecardFallback::HasScorecardScreen() { return false; }
uint32_t ScorecardFallback::GetScorecardChoice() { return 0; }
bool ScorecardFallback::LeaveCourse() { return false; }
