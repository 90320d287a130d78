// HudPlobNeighboursService: the creatures' neighbours with the HUD's part
// served by the running HUD manager: damage numbers, components switched
// and asked for,
// the ball-control element held, activated and deactivated, the power
// bar's level, the utility's watch and whether the HUD took the mouse. Without a HUD manager each
// answers as an unregistered interface does; the backdrop's part is the
// backdrop's service. The program's composition registers Instance() in
// g_PlobNeighbours.
#pragma once

#include "backdrop/BackdropPlobNeighboursService.h"

class HudPlobNeighboursService : public BackdropPlobNeighboursService {
 public:
  // The program's one service.
  static HudPlobNeighboursService& Instance();

  void SpawnDamageNumber(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) override;
  void EnableHudComponent(uint32_t component, bool bOn) override;
  bool IsHudComponentEnabled(uint32_t component) override;
  // Hit area 1 of the ball-control element is held down.
  bool IsBallControlHeld() override;
  // The ball-control element's active look; deactivating also puts its
  // mouse record back to its initial values.
  void SetBallControlActive(bool bActive) override;
  // The power bar's level.
  void SetPowerHudLevel(float level) override;
  void DisplayUtilityWatch() override;
  bool IsHudMouseTaken() override;
  // The weapons panel's order (PanelHud).
  int32_t GetPanelIndexOfWeapon(uint32_t id) override;
  bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) override;
};
