#include "creatures/PlobStatesFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"

namespace {
PlobStatesFallback l_thePlobStatesFallback;

// A battle utility's operation reached while its part is not built.
void NotBuilt(const char* pOperation) {
  g_PlobsVAZ_LogContext.Warning().PrintF("Plob: %s is not available; ignored\n", pOperation);
}
}  // namespace

GameInterfaceSlot<IPlobStates> g_PlobStates("IPlobStates", l_thePlobStatesFallback);

void PlobStatesFallback::UpdateState(Plob*, uint32_t, uint32_t) {}
void PlobStatesFallback::HandleStateInput(Plob*, uint32_t) {}
void PlobStatesFallback::FubaromatonTest(Plob*) {}
void PlobStatesFallback::UpdateShotPreview(Plob*) {}
void PlobStatesFallback::PlayUtilityHoldAnims(Plob*) {}
void PlobStatesFallback::ClearUtilityHoldAnims(Plob*) {}
void PlobStatesFallback::StopUsingPneumaticDrill(Plob*) { NotBuilt("StopUsingPneumaticDrill"); }
void PlobStatesFallback::StartPlacingGirder(Plob*, uint32_t) { NotBuilt("StartPlacingGirder"); }
bool PlobStatesFallback::HandleFireButtonDrill(Plob*) {
  NotBuilt("the drill's fire button");
  return false;
}
