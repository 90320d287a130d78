#include "hud/HudService.h"

#include "hud/HudMan2.h"
#include "hud/IntroCameraMan.h"
#include "hud/PanelHud.h"

namespace {
// The ball-control element's button.
constexpr unsigned kBallControlArea = 1;
}  // namespace

HudService& HudService::Instance() {
  static HudService s_instance;
  return s_instance;
}

void HudService::ShowLayOfLand() { HudMan2::DisplayLayOfLand(); }

bool HudService::IsIntroSequenceInProgress(uint32_t& state) {
  return IntroCameraMan::IsRunningSequenceInProgress(state);
}

void HudService::SpawnDamageNumber(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->SpawnDamageNumber(position, amount, bOption1, bOption2);
}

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

void HudService::SetBallControlActive(bool bActive) {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  if (!pHud) return;
  pHud->SetComponentActive(HudMan2::kComponent_BallControl, bActive, 0);
  if (!bActive) pHud->GetElementData(HudMan2::kComponent_BallControl)->Reset();
}

void HudService::SetPowerHudLevel(float level) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->SetPowerBarLevel(level);
}

void HudService::DisplayUtilityWatch() { HudMan2::DisplayWatch(); }

bool HudService::IsHudMouseTaken() {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  return pHud && pHud->IsMouseSwallowedByHUD();
}

int32_t HudService::GetPanelIndexOfWeapon(uint32_t id) { return PanelHud::GetIndexOfWeapon(id); }

bool HudService::GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) {
  if (index >= PanelHud::kNumEntries) return false;
  id = PanelHud::GetWeaponIdForIndex(index);
  bJetpack = PanelHud::CanIndexBeUsedOnJetpack(index);
  return true;
}

bool HudService::HasHudMan() { return HudMan2::c_pTheInstance != nullptr; }

void HudService::OnClubChanged(uint32_t club) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->ClubChanged(club);
}
