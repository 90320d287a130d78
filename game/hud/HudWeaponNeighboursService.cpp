/*
 * Passes each call on to HudMan2::c_pTheInstance, looked up and tested for null every time, so no
 * pointer kept here can outlive the HUD manager.
 */
#include "hud/HudWeaponNeighboursService.h"

#include "hud/HudMan2.h"

HudWeaponNeighboursService& HudWeaponNeighboursService::Instance() {
  static HudWeaponNeighboursService s_instance;
  return s_instance;
}

bool HudWeaponNeighboursService::HasHudMan() { return HudMan2::c_pTheInstance != nullptr; }

void HudWeaponNeighboursService::EnableReticle(bool bOn) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->EnableComponent(HudMan2::kComponent_Reticle, bOn);
}

void HudWeaponNeighboursService::OnClubChanged(uint32_t club) {
  if (HudMan2* pHud = HudMan2::c_pTheInstance) pHud->ClubChanged(club);
}
