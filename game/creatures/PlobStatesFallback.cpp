/*
 * Does nothing for every call of the creature states interface and hands this idle object to the
 * g_PlobStates slot as its fallback, so callers need no check.
 */
#include "creatures/PlobStatesFallback.h"

#include "creatures/Plob.h"

namespace {
PlobStatesFallback l_thePlobStatesFallback;
}  // namespace

GameInterfaceSlot<IPlobStates> g_PlobStates("IPlobStates", l_thePlobStatesFallback);

void PlobStatesFallback::UpdateState(Plob*, uint32_t, uint32_t) {}
void PlobStatesFallback::HandleStateInput(Plob*, uint32_t) {}
void PlobStatesFallback::FubaromatonTest(Plob*) {}
void PlobStatesFallback::UpdateShotPreview(Plob*) {}
void PlobStatesFallback::PlayUtilityHoldAnims(Plob*) {}
void PlobStatesFallback::ClearUtilityHoldAnims(Plob*) {}
