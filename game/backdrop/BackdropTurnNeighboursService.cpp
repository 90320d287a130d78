/*
 * Serves the turn logic's calls for rising water, the replay blur and background events by
 * forwarding them to the running managers. Instance pointers are looked up on each call and
 * nothing is stored, so a missing manager turns a command into no action and a query into false or
 * 0.
 */
#include "backdrop/BackdropTurnNeighboursService.h"

#include "backdrop/BackgroundMan.h"
#include "backdrop/BlurMan.h"
#include "backdrop/WaterMan.h"

namespace {

// Null when there is no background manager and also when the manager holds no background, so
// callers test this one result for both.
BaseBackground* CurrentBackground() {
  BackgroundMan* pMan = BackgroundMan::c_pTheInstance;
  return pMan ? pMan->GetBackground() : nullptr;
}

}  // namespace

BackdropTurnNeighboursService& BackdropTurnNeighboursService::Instance() {
  static BackdropTurnNeighboursService s_instance;
  return s_instance;
}

void BackdropTurnNeighboursService::RaiseWater() {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->RaiseWater();
}

void BackdropTurnNeighboursService::MultiplyBlurEffect(uint32_t slot, float factor) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->MultiplyBlurEffect(slot, factor);
}

void BackdropTurnNeighboursService::RestoreBlurEffect(uint32_t slot) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->RestoreBlurEffect(slot);
}

bool BackdropTurnNeighboursService::HasBackground() { return CurrentBackground() != nullptr; }

void BackdropTurnNeighboursService::SendBackgroundEvent(uint32_t event) {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance)
    pMan->TriggerBackgroundEvent((BaseBackground::BackgroundEvent)event);
}

void BackdropTurnNeighboursService::UpdateBackgroundSpecialEvent() {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->UpdateSpecialEvent();
}

uint32_t BackdropTurnNeighboursService::GetBackgroundEvent() {
  const BaseBackground* pBackground = CurrentBackground();
  // An id of 0 is also what a missing background gives; HasBackground separates the two cases.
  return pBackground ? pBackground->GetState().m_uSpecialEventId : 0;
}

void BackdropTurnNeighboursService::FinishBackgroundEvent() {
  if (BaseBackground* pBackground = CurrentBackground()) pBackground->EndSpecialEvent();
}

void BackdropTurnNeighboursService::StartBackgroundSuddenDeath(uint32_t time) {
  BaseBackground* pBackground = CurrentBackground();
  if (!pBackground) return;
  // The time must reach the background before the event does, so that the event finds it already
  // set.
  pBackground->ActivateSuddenDeath(time);
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_SuddenDeath);
}
