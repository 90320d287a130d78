// HudService: the HUD's answers to the areas below it (IHud), served by the
// running HUD manager (HudMan2): the ball panel's lay of the land, whether
// it exists, the aiming reticle and the club cards, and by the running
// intro camera (IntroCameraMan): the fly-over's sequence; and for the
// creatures: damage numbers, components switched and asked for, the
// ball-control element held, activated and deactivated, the power bar's
// level, the utility's watch, whether the HUD took the mouse, and the
// weapons panel's order (PanelHud). Without a HUD manager or an intro
// nothing is shown, no intro runs and each answers as the fallback does;
// a click on the ball-control element keeps the fallback. The program's
// composition registers
// Instance() in g_Hud.
#pragma once

#include "data/HudFallback.h"

class HudService final : public HudFallback {
 public:
  // The program's one service.
  static HudService& Instance();

  void ShowLayOfLand() override;
  bool IsIntroSequenceInProgress(uint32_t& state) override;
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
  bool HasHudMan() override;
  // The bag's club card and the power bar follow the club; nothing
  // without a HUD manager.
  void OnClubChanged(uint32_t club) override;
};
