/*
 * Each call looks up HudMan2::c_pTheInstance anew, so this object holds no pointer to the HUD
 * manager and works the same when the manager appears or goes later.
 */
#include "hud/HudVisualsService.h"

#include "hud/HudMan2.h"

HudVisualsService& HudVisualsService::Instance() {
  static HudVisualsService s_instance;
  return s_instance;
}

TaskObject* HudVisualsService::GetHudMan() { return HudMan2::c_pTheInstance; }

void HudVisualsService::SendHudEvent(uint32_t event) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  // The range is tested before the cast, so no other number reaches OnEvent as an enum value.
  if (!pHud || event < HudDefs2::kEvent_NewTurn || event > HudDefs2::kEvent_CamerasSetUp) return;
  pHud->OnEvent((HudDefs2::Event)event);
}

void HudVisualsService::ApplyCommentary(const XString& text) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->ApplyCommentary(text, false, false);
}

void HudVisualsService::ApplyFlaggedCommentary(const XString& text, bool bFlush, bool bInstant) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->ApplyCommentary(text, bFlush, bInstant);
}
