// HudWeaponNeighboursService: the weapons' neighbours with the HUD's part
// served by the running HUD manager: whether it exists and the aiming
// reticle switched. The program's composition registers Instance() in
// g_WeaponNeighbours.
#pragma once

#include "backdrop/BackdropWeaponNeighboursService.h"

class HudWeaponNeighboursService : public BackdropWeaponNeighboursService {
 public:
  // The program's one service.
  static HudWeaponNeighboursService& Instance();

  bool HasHudMan() override;
  // Component 3; nothing without a HUD manager.
  void EnableReticle(bool bOn) override;
  // The bag's club card and the power bar follow the club; nothing
  // without a HUD manager.
  void OnClubChanged(uint32_t club) override;
};
