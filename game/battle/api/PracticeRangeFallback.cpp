/*
 * Defines the g_PracticeRange slot and the stateless answers it is given for a game in which no
 * range runs.
 */
#include "battle/api/PracticeRangeFallback.h"

namespace {
PracticeRangeFallback l_thePracticeRangeFallback;
}  // namespace

GameInterfaceSlot<IPracticeRange> g_PracticeRange("IPracticeRange", l_thePracticeRangeFallback);

bool PracticeRangeFallback::HasPracticeRange() { return false; }
// False also means that wind was not written.
bool PracticeRangeFallback::GetPracticeRangeWind(float&) { return false; }
void PracticeRangeFallback::ForwardInputToPracticeRange(uint32_t, uint32_t, uint32_t) {}
// True, so that a caller waiting for the range is not held up.
bool PracticeRangeFallback::IsPracticeRangeIdle() { return true; }
bool PracticeRangeFallback::IsPracticeRangeMenuUp() { return false; }
void PracticeRangeFallback::RunPracticeRangeStep(ePracticeRangeStep) {}
void PracticeRangeFallback::HidePracticeRangeTip() {}
