/*
 * Passes the turn logic's HUD requests to the running HudMan2, read anew from c_pTheInstance on
 * each call that uses it. Without a manager those commands do nothing and the queries give false
 * or 0. ShowLayOfTheLand differs, calling a static HudMan2 function with no instance test here.
 */
#include "hud/HudTurnNeighboursService.h"

#include "hud/HudMan2.h"

// Built on the first call and kept until program exit, so the address stays valid for whoever
// holds it.
HudTurnNeighboursService& HudTurnNeighboursService::Instance() {
  static HudTurnNeighboursService s_instance;
  return s_instance;
}

void HudTurnNeighboursService::EnableHudComponent(uint32_t component, bool bOn) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->EnableComponent((HudMan2::Component)component, bOn);
}

void HudTurnNeighboursService::PushHudState() {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->PushState();
}

void HudTurnNeighboursService::PopHudState() {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->PopState();
}

void HudTurnNeighboursService::EnableHud(bool bOn) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->Enable(bOn);
}

// When bPointer is false the other arguments are ignored, and the manager gets a zero point, no
// button and a true cancel argument.
void HudTurnNeighboursService::CheckHudMouseClick(bool bPointer, float x, float y, bool bButton) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  if (!pHud) return;
  if (bPointer)
    pHud->CheckMouseClickOnHud(x, y, bButton, false);
  else
    pHud->CheckMouseClickOnHud(0.0f, 0.0f, false, true);
}

bool HudTurnNeighboursService::IsHudComponentClicked(uint32_t component, uint32_t button) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud && pHud->IsComponentClicked((HudMan2::Component)component, button);
}

void HudTurnNeighboursService::HudProcessInput(uint32_t time, uint32_t mask, uint32_t player) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->ProcessInput(time, mask, player);
}

void HudTurnNeighboursService::ShowCommentary(uint32_t commentary) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->ApplyCommentary(commentary, false, false);
}

void HudTurnNeighboursService::PlobNameChanged(uint32_t index) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->PlobNameChanged(index);
}

// No instance is tested here, so any handling of a missing manager is up to DisplayLayOfLand.
void HudTurnNeighboursService::ShowLayOfTheLand() { HudMan2::DisplayLayOfLand(); }

// The plob index goes to both components, so only that creature's tags are switched on.
void HudTurnNeighboursService::EnablePlobNameTags(uint32_t plob) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  if (!pHud) return;
  pHud->EnableComponent(HudMan2::kComponent_Unused5, true, plob);
  pHud->EnableComponent(HudMan2::kComponent_PlobName, true, plob);
}

// The mode is passed on even when bShow is false.
void HudTurnNeighboursService::ShowClubBag(bool bShow, uint32_t mode) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->SetComponentActive(HudMan2::kComponent_Bag, bShow, mode);
}

uint32_t HudTurnNeighboursService::GetClubBagSelectionType() {
  // The bag counts 1 for clubs and 2 for utilities; the turn logic asks
  // only whether utilities are chosen.
  HudMan2* pHud = HudMan2::c_pTheInstance;
  // Evaluated as (pHud && type == 2) ? 1 : 0, so clubs (1) and a missing manager both give 0.
  // Callers must not compare this result with the bag's own 1 and 2.
  return pHud && pHud->GetBagSelectionType() == 2 ? 1 : 0;
}
