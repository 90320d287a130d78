/*
 * Forwards the backdrop calls of other areas to the managers that are running. The service keeps
 * no state: each call looks up the manager's instance pointer again, so callers may hold on to the
 * service while managers come and go. Calls about the course's background go either to
 * BackgroundMan itself or, through CurrentBackground, straight to the background it owns. With no
 * manager, commands are dropped rather than queued, and queries give null, false or 0.
 */
#include "backdrop/BackdropService.h"

#include "backdrop/BackgroundMan.h"
#include "backdrop/BlurMan.h"
#include "backdrop/FrontendBackground.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "backdrop/WaterMan.h"

namespace {

// Null in two cases: no background manager runs, or it runs but holds no background, as while
// BackgroundMan::SetTheme is replacing the old one. Callers must test the result and fetch it
// again for each call, since a theme change replaces the background.
BaseBackground* CurrentBackground() {
  BackgroundMan* pMan = BackgroundMan::c_pTheInstance;
  return pMan ? pMan->GetBackground() : nullptr;
}

}  // namespace

BackdropService& BackdropService::Instance() {
  static BackdropService s_instance;
  return s_instance;
}

// The result tells only whether a blur service runs at this moment. The object behind it is the
// same as Instance(), so a pointer kept from here stays valid after the blur service goes, and its
// blur calls then do nothing.
BackdropService* BackdropService::Blur() { return BlurMan::c_pTheInstance ? &Instance() : nullptr; }

void BackdropService::SetBackgroundTheme() {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->SetTheme();
}

void BackdropService::ResetBackgroundAnims() {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->ResetBackgroundAnims();
}

void BackdropService::SetWaterLevel(float level) {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->SetWaterLevel(level);
}

// GetRunningLevel is static, so it can be called with no water manager running and needs no test
// of the instance pointer here.
bool BackdropService::GetWaterLevel(float& level) { return WaterMan::GetRunningLevel(level); }

TaskObject* BackdropService::GetWaterMan() { return WaterMan::c_pTheInstance; }

TaskObject* BackdropService::GetBackgroundMan() { return BackgroundMan::c_pTheInstance; }

void BackdropService::AddWaterSplash(const XVector3& position) {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->AddSplash(position);
}

// The manager passes the event on only if it has a background. The cast checks no range, so the
// number must already be a BackgroundEvent value.
void BackdropService::TriggerBackgroundEvent(uint32_t event) {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance)
    pMan->TriggerBackgroundEvent((BaseBackground::BackgroundEvent)event);
}

void BackdropService::SetBackdropLightning(bool bOn, float flash) {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->SetLightning(bOn, flash);
}

void BackdropService::RaiseWater() {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->RaiseWater();
}

void BackdropService::MultiplyBlurEffect(uint32_t slot, float factor) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->MultiplyBlurEffect(slot, factor);
}

void BackdropService::RestoreBlurEffect(uint32_t slot) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->RestoreBlurEffect(slot);
}

bool BackdropService::HasBackground() { return CurrentBackground() != nullptr; }

// This goes through the manager, which makes the same test for a missing background as
// CurrentBackground's callers do.
void BackdropService::UpdateBackgroundSpecialEvent() {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->UpdateSpecialEvent();
}

uint32_t BackdropService::GetBackgroundEvent() {
  const BaseBackground* pBackground = CurrentBackground();
  // A result of 0 can mean that there is no background or that the background's own id is 0;
  // HasBackground tells the two apart.
  return pBackground ? pBackground->GetState().m_uSpecialEventId : 0;
}

void BackdropService::FinishBackgroundEvent() {
  if (BaseBackground* pBackground = CurrentBackground()) pBackground->EndSpecialEvent();
}

// Both steps act on the one background fetched at the start, so either both run or neither does.
// The time is handed over before the event is triggered, so it is already in place when the
// background handles the event.
void BackdropService::StartBackgroundSuddenDeath(uint32_t time) {
  BaseBackground* pBackground = CurrentBackground();
  if (!pBackground) return;
  pBackground->ActivateSuddenDeath(time);
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_SuddenDeath);
}

void BackdropService::SetMenuBackdrop(const XString& name) {
  if (RuvaBackgroundMan* pMan = RuvaBackgroundMan::c_pTheInstance) pMan->SetBackgroundMesh(name);
}

void BackdropService::PlayMenuBackdropTransition(const XString& name) {
  if (RuvaBackgroundMan* pMan = RuvaBackgroundMan::c_pTheInstance) pMan->PlayTransitionAnim(name);
}

void BackdropService::PlayMenuBackdropFocus(const XString& name) {
  if (RuvaBackgroundMan* pMan = RuvaBackgroundMan::c_pTheInstance) pMan->PlayFocusAnim(name);
}

void BackdropService::ShowMenuBackdropLogo() {
  if (RuvaBackgroundMan* pMan = RuvaBackgroundMan::c_pTheInstance) pMan->ShowLogo();
}

void BackdropService::HideMenuBackdropLogo() {
  if (RuvaBackgroundMan* pMan = RuvaBackgroundMan::c_pTheInstance) pMan->HideLogo();
}

void BackdropService::PositionMenuBackdrop() {
  if (RuvaBackgroundMan* pMan = RuvaBackgroundMan::c_pTheInstance) pMan->PositionBackgroundMesh();
}

void BackdropService::ShowFrontendSplash() {
  if (FrontendBackground* pBackground = FrontendBackground::c_pTheInstance) pBackground->ShowSplashScreen();
}

void BackdropService::ShowFrontendLogo() {
  if (FrontendBackground* pBackground = FrontendBackground::c_pTheInstance) pBackground->ShowLogo();
}

void BackdropService::HideFrontendLogo() {
  if (FrontendBackground* pBackground = FrontendBackground::c_pTheInstance) pBackground->HideLogo();
}

void BackdropService::ShowFrontendBackground() {
  if (FrontendBackground* pBackground = FrontendBackground::c_pTheInstance) pBackground->ShowBackground();
}

// With no blur service the request is lost, and one started later knows nothing of it. A caller
// that must know whether its blur was laid should get the service from Blur().
void BackdropService::CreateBlurEffect(uint32_t slot, uint32_t scene) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->CreateBlurEffect(slot, scene);
}

void BackdropService::UpdateBlurEffect(uint32_t slot, const XColor4ub& blend, const XColor4ub& feedback,
                                       uint32_t separation) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->UpdateBlurEffect(slot, blend, feedback, separation);
}

void BackdropService::DestroyBlurEffect(uint32_t slot) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->DestroyBlurEffect(slot);
}

void BackdropService::CreateDarkOverlay() {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->CreateDarkOverlay();
}

void BackdropService::DestroyDarkOverlay() {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->DestroyDarkOverlay();
}

bool BackdropService::IsInsideBackgroundFlakCloud(float x, float y, float z) {
  BaseBackground* pBackground = CurrentBackground();
  // The null test comes first and stops the evaluation, so without a background no point counts as
  // inside a cloud.
  return pBackground && pBackground->IsInsideFlakCloud(x, y, z);
}

void BackdropService::ShakeBackgroundEarthquake(float strength) {
  if (BaseBackground* pBackground = CurrentBackground()) pBackground->EarthquakeTurbulenceShakePlobs(strength);
}
