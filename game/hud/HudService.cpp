/*
 * Forwards HUD requests from other areas to whichever HudMan2 or IntroCameraMan is running at the
 * moment of the call. The class adds no fields of its own: a method reads the static
 * c_pTheInstance pointer afresh, so the manager may appear or go away between two calls. With no
 * manager, commands do nothing and queries give false, 0 or null, while the safe rectangle and
 * sprite allocation are handed to HudFallback. The weapons panel's order comes from static
 * PanelHud functions and needs no running manager.
 */
#include "hud/HudService.h"

#include "hud/HudCommentary.h"
#include "hud/HudMan2.h"
#include "hud/IntroCameraMan.h"
#include "hud/PanelHud.h"

namespace {
// The ball-control element's button.
constexpr unsigned kBallControlArea = 1;
}  // namespace

// The function-local static is built on the first call and lasts until program exit, so a pointer
// to it can be registered once and kept.
HudService& HudService::Instance() {
  static HudService s_instance;
  return s_instance;
}

bool HudService::IsIntroSequenceInProgress(uint32_t& state) {
  return IntroCameraMan::IsRunningSequenceInProgress(state);
}

// The number is cast straight to HudMan2::Component, so callers must pass one of that enum's
// values.
void HudService::EnableHudComponent(uint32_t component, bool bOn) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->EnableComponent((HudMan2::Component)component, bOn);
}

bool HudService::IsHudComponentEnabled(uint32_t component) {
  const HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud && pHud->IsEnabled((HudMan2::Component)component);
}

bool HudService::IsBallControlHeld() {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud && pHud->IsComponentDown(HudMan2::kComponent_BallControl, kBallControlArea);
}

bool HudService::IsBallControlClicked() {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud && pHud->IsComponentClicked(HudMan2::kComponent_BallControl, kBallControlArea);
}

bool HudService::IsHudMouseTaken() {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud && pHud->IsMouseSwallowedByHUD();
}

int32_t HudService::GetPanelIndexOfWeapon(uint32_t id) { return PanelHud::GetIndexOfWeapon(id); }

// The bound is tested before either lookup. At kNumEntries or above the result is false and id and
// bJetpack keep the caller's values, so read them only after true.
bool HudService::GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) {
  if (index >= PanelHud::kNumEntries) return false;
  id = PanelHud::GetWeaponIdForIndex(index);
  bJetpack = PanelHud::CanIndexBeUsedOnJetpack(index);
  return true;
}

bool HudService::HasHudMan() { return HudMan2::c_pTheInstance != nullptr; }

void HudService::PushHudState() {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->PushState();
}

void HudService::PopHudState() {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->PopState();
}

void HudService::EnableHud(bool bOn) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->Enable(bOn);
}

// Without a pointer, x, y and bButton are ignored: fixed zeros and a released button go to the
// manager, and the last argument turns true to ask for cancelling.
void HudService::CheckHudMouseClick(bool bPointer, float x, float y, bool bButton) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  if (!pHud) return;
  if (bPointer)
    pHud->CheckMouseClickOnHud(x, y, bButton, false);
  else
    pHud->CheckMouseClickOnHud(0.0f, 0.0f, false, true);
}

bool HudService::IsHudComponentClicked(uint32_t component, uint32_t button) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud && pHud->IsComponentClicked((HudMan2::Component)component, button);
}

void HudService::HudProcessInput(uint32_t time, uint32_t mask, uint32_t player) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->ProcessInput(time, mask, player);
}

// Both components must be enabled with the same plob index; that third argument limits the change
// to one creature's part.
void HudService::EnablePlobNameTags(uint32_t plob) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  if (!pHud) return;
  pHud->EnableComponent(HudMan2::kComponent_Unused5, true, plob);
  pHud->EnableComponent(HudMan2::kComponent_PlobName, true, plob);
}

void HudService::ShowClubBag(bool bShow, uint32_t mode) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->SetComponentActive(HudMan2::kComponent_Bag, bShow, mode);
}

uint32_t HudService::GetClubBagSelectionType() {
  // The bag counts 1 for clubs and 2 for utilities; the turn logic asks
  // only whether utilities are chosen.
  HudMan2* pHud = HudMan2::c_pTheInstance;
  // The && binds tighter than ?:, so this reads (pHud && type == 2) ? 1 : 0. Type 2 gives 1; type
  // 1, any other value or a missing manager gives 0.
  return pHud && pHud->GetBagSelectionType() == 2 ? 1 : 0;
}

uint32_t HudService::GetIntroCameraState() { return IntroCameraMan::GetRunningState(); }

// The HUD is switched on before the camera sequence begins. Without a HUD manager the first step
// does nothing, and BeginRunning is still called.
void HudService::BeginIntroFlyOver() {
  EnableHud(true);
  IntroCameraMan::BeginRunning();
}

void HudService::BeginIntroShowPoint(const XVector3& point) {
  if (IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance) pIntro->BeginShowPoint(point);
}

// True only while an intro camera exists and has not reached its point. With no camera it is
// false, so a caller that waits on this does not wait forever.
bool HudService::IsIntroShowPointPending() {
  const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
  return pIntro && !pIntro->HasReachedShowPoint();
}

void HudService::FinishIntro() {
  if (IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance) pIntro->SetState(IntroCameraMan::kState_Finished);
}

// The decision is the manager's; this only supplies false when there is none to ask.
bool HudService::IsBallControlKeptOn() {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud && pHud->ShouldBallControlStay();
}

TaskObject* HudService::GetHudMan() { return HudMan2::c_pTheInstance; }

// The range is tested on the raw number before the cast, so OnEvent receives only values from
// kEvent_NewTurn to kEvent_CamerasSetUp. For example, 0 and 4 are dropped silently.
void HudService::SendHudEvent(uint32_t event) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  if (!pHud || event < HudDefs2::kEvent_NewTurn || event > HudDefs2::kEvent_CamerasSetUp) return;
  pHud->OnEvent((HudDefs2::Event)event);
}

HudSafeRect HudService::GetHudSafeRect() {
  const HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud ? pHud->GetSafeRect() : HudFallback::GetHudSafeRect();
}

// The fallback answers when no manager runs. The index returned otherwise belongs to the current
// manager's registry, so it must be used with that same manager.
uint32_t HudService::AllocHudSprites(uint32_t count, uint32_t type, uint8_t scene, bool bVisible) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  if (!pHud) return HudFallback::AllocHudSprites(count, type, scene, bVisible);
  return pHud->AllocHUDSprites(count, (HudSpriteSets::HUDSpriteSetType)type, scene, bVisible);
}

// Null means either no manager or no set at that index, so callers must test the result before
// drawing with it.
XSpriteSetInstance* HudService::EditHudSprites(uint32_t index) {
  const HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud ? pHud->EditHUDSprites(index) : nullptr;
}

HudElementData* HudService::GetHudElementData(uint32_t slot) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud ? pHud->GetElementData(slot) : nullptr;
}

void HudService::EnableHudComponentFor(uint32_t component, bool bOn, uint32_t index) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->EnableComponent((HudMan2::Component)component, bOn, index);
}

// The dynamic_cast gives null both for an empty commentary slot and for an element of another
// class, so the single pBanner test covers those cases and a missing manager.
bool HudService::IsCommentaryShowing() {
  const HudMan2* pHud = HudMan2::c_pTheInstance;
  const auto* pBanner =
      pHud ? dynamic_cast<const HudCommentary*>(pHud->GetElement(HudMan2::kComponent_Commentary)) : nullptr;
  return pBanner && pBanner->IsShowing();
}
