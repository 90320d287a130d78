/*
 * Backs g_PlobStates with a test that does nothing and hazards that never change.
 */
#include "screens/api/PlobStatesFallback.h"

namespace {
PlobStatesFallback l_thePlobStatesFallback;
}  // namespace

GameInterfaceSlot<IPlobStates> g_PlobStates("IPlobStates", l_thePlobStatesFallback);

void PlobStatesFallback::FubaromatonTest(Plob*) {}
bool PlobStatesFallback::HaveHazardsChanged() { return false; }
