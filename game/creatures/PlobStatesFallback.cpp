#include "creatures/PlobStatesFallback.h"

#include "base/PlobsVAZUnit.h"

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
void PlobStatesFallback::CleanUpInShotState(Plob*) {}
void PlobStatesFallback::IdleAnimReset(Plob*) {}
void PlobStatesFallback::ClearMarkedForDeath(Plob*) {}
void PlobStatesFallback::FubaromatonTest(Plob*) {}
bool PlobStatesFallback::OpenParachute(Plob*) { return false; }
void PlobStatesFallback::MarkSimulationFallen(Plob*) {}
void PlobStatesFallback::CollectCratesInWay(Plob*, const XVector3&) {}
void PlobStatesFallback::PreUpdateNinjaRope(Plob*) {}
void PlobStatesFallback::PostUpdateNinjaRope(Plob*) {}
void PlobStatesFallback::DrownPlob(Plob*) {}
void PlobStatesFallback::PostUpdateThinks(Plob*, uint32_t) {}
void PlobStatesFallback::UpdateShotPreview(Plob*) {}
uint32_t PlobStatesFallback::GetMarkedForDeath(Plob*) { return 0; }
void PlobStatesFallback::SetMarkedForDeath(Plob*, uint32_t) {}
void PlobStatesFallback::UpdateSkinColour(Plob*) {}
void PlobStatesFallback::GiveRandomName(Plob*) {}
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
void PlobStatesFallback::StopUsingPneumaticDrill(Plob*) { NotBuilt("StopUsingPneumaticDrill"); }
void PlobStatesFallback::StartPlacingGirder(Plob*, uint32_t) { NotBuilt("StartPlacingGirder"); }
bool PlobStatesFallback::HandleFireButtonDrill(Plob*) {
  NotBuilt("the drill's fire button");
  return false;
}
bool PlobStatesFallback::HandleFireButtonParachute(Plob*) {
  NotBuilt("the parachute's fire button");
  return false;
}
