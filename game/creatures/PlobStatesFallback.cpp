#include "creatures/PlobStatesFallback.h"

namespace {
PlobStatesFallback l_thePlobStatesFallback;
}  // namespace

GameInterfaceSlot<IPlobStates> g_PlobStates("IPlobStates", l_thePlobStatesFallback);

void PlobStatesFallback::UpdateState(Plob*, uint32_t, uint32_t) {}
void PlobStatesFallback::HandleAimButtons(Plob*) {}
void PlobStatesFallback::HandleStateInput(Plob*, uint32_t) {}
void PlobStatesFallback::StartRuvaStroke(Plob*) {}
bool PlobStatesFallback::HandleFireButtonUtility(Plob*) { return false; }
bool PlobStatesFallback::HandleFireButtonWeapon(Plob*) { return false; }
void PlobStatesFallback::CleanUpInShotState(Plob*) {}
void PlobStatesFallback::IdleAnimReset(Plob*) {}
void PlobStatesFallback::LeaveRuvaStroke(Plob*) {}
void PlobStatesFallback::ClearMarkedForDeath(Plob*) {}
void PlobStatesFallback::FubaromatonTest(Plob*) {}
void PlobStatesFallback::HideWeapon(Plob*) {}
void PlobStatesFallback::CancelUtility(Plob*) {}
void PlobStatesFallback::SelectWeaponUtility(Plob*, uint32_t) {}
bool PlobStatesFallback::OpenParachute(Plob*) { return false; }
void PlobStatesFallback::MarkSimulationFallen(Plob*) {}
void PlobStatesFallback::MakeNearbyPlobsSlide(Plob*, float, float) {}
bool PlobStatesFallback::StartSliding(Plob*, float) { return false; }
void PlobStatesFallback::CollectCratesInWay(Plob*, const XVector3&) {}
void PlobStatesFallback::PreUpdateNinjaRope(Plob*) {}
void PlobStatesFallback::PostUpdateNinjaRope(Plob*) {}
void PlobStatesFallback::UpdateWeapon(Plob*) {}
void PlobStatesFallback::CheckForPlobContention(Plob*) {}
void PlobStatesFallback::DrownPlob(Plob*) {}
void PlobStatesFallback::PostUpdateThinks(Plob*, uint32_t) {}
void PlobStatesFallback::UpdateShotPreview(Plob*) {}
void PlobStatesFallback::ClearSpinAndAftertouch(Plob*) {}
uint32_t PlobStatesFallback::GetMarkedForDeath(Plob*) { return 0; }
void PlobStatesFallback::SetMarkedForDeath(Plob*, uint32_t) {}
void PlobStatesFallback::UpdateSkinColour(Plob*) {}
void PlobStatesFallback::GiveRandomName(Plob*) {}
void PlobStatesFallback::PlayUtilityHoldAnims(Plob*) {}
void PlobStatesFallback::ClearUtilityHoldAnims(Plob*) {}
