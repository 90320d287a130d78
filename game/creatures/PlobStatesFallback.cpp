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
bool PlobStatesFallback::OpenParachute(Plob*) { return false; }
void PlobStatesFallback::PreUpdateNinjaRope(Plob*) {}
void PlobStatesFallback::PostUpdateNinjaRope(Plob*) {}
void PlobStatesFallback::UpdateShotPreview(Plob*) {}
void PlobStatesFallback::PlayUtilityHoldAnims(Plob*) {}
void PlobStatesFallback::ClearUtilityHoldAnims(Plob*) {}
void PlobStatesFallback::StartUsingNinjaRope(Plob*) { NotBuilt("StartUsingNinjaRope"); }
void PlobStatesFallback::StopUsingNinjaRope(Plob*) { NotBuilt("StopUsingNinjaRope"); }
void PlobStatesFallback::CancelNinjaRope(Plob*) { NotBuilt("CancelRope"); }
bool PlobStatesFallback::StartUsingJetPack(Plob*) {
  NotBuilt("StartUsingJetPack");
  return false;
}
void PlobStatesFallback::StopUsingJetPack(Plob*) { NotBuilt("StopUsingJetPack"); }
void PlobStatesFallback::StopUsingParachute(Plob*, bool) { NotBuilt("StopUsingParachute"); }
bool PlobStatesFallback::HandleFireButtonParachute(Plob*) {
  NotBuilt("the parachute's fire button");
  return false;
}
