// IHud: what the areas below the HUD ask of it: the ball panel's lay of
// the land and the intro fly-over's sequence, which the event banners and
// the cameras ask; for golf play whether a HUD exists, the aiming reticle
// and the club cards that follow the club in hand; and the creatures' damage
// numbers, the HUD components they switch, the ball-control element, the
// power bar, the utility's watch, the mouse the HUD takes and the weapons
// panel's order.
//
// Reached through g_Hud; each method says what a caller gets while nothing
// is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class IHud {
 public:
  // HudMan2::DisplayLayOfLand: the ball panel shows the lay of the land
  // (the panel reads the surface itself). Unregistered: nothing is shown.
  virtual void ShowLayOfLand() = 0;
  // Whether a level-intro sequence is in progress, with the intro camera's
  // state (IntroCameraMan). Unregistered: false, no intro.
  virtual bool IsIntroSequenceInProgress(uint32_t& state) = 0;
  // Whether the HUD manager exists. Unregistered: false.
  virtual bool HasHudMan() = 0;
  // The bag's club card and the power bar follow the club in hand.
  // Unregistered: nothing.
  virtual void OnClubChanged(uint32_t club) = 0;

  // ---- The creatures' HUD: numbers, components, ball control, power bar ----
  // HudMan2::SpawnDamageNumber at a point. Unregistered: nothing is shown.
  virtual void SpawnDamageNumber(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) = 0;
  // HudMan2: switches a HUD component on or off (3 the aiming reticle).
  // Unregistered: nothing.
  virtual void EnableHudComponent(uint32_t component, bool bOn) = 0;
  // HudMan2: whether a HUD component is on. Unregistered: false.
  virtual bool IsHudComponentEnabled(uint32_t component) = 0;
  // The ball-control element (HUD component 12) is held down. Unregistered:
  // false, only the fire button presses.
  virtual bool IsBallControlHeld() = 0;
  // Activates the ball-control element, or deactivates it and resets its
  // element data. Unregistered: nothing.
  virtual void SetBallControlActive(bool bActive) = 0;
  // PowerHudRuva3::SetPowerLevel. Unregistered: the bar is not shown.
  virtual void SetPowerHudLevel(float level) = 0;
  // HudMan2::DisplayWatch, the golf utility's watch. Unregistered: nothing.
  virtual void DisplayUtilityWatch() = 0;
  // The HUD has taken the mouse. Unregistered: false.
  virtual bool IsHudMouseTaken() = 0;
  // PanelHud::GetIndexOfWeapon: the weapons panel's index of the weapon id,
  // -1 when it has none. Unregistered: -1, no panel.
  virtual int32_t GetPanelIndexOfWeapon(uint32_t id) = 0;
  // The weapon id of the panel's entry at the index and whether it can be
  // used on the jet pack (PanelHud::GetWeaponIdForIndex,
  // CanIndexBeUsedOnJetpack); false beyond the panel. Unregistered: false.
  virtual bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) = 0;
  // The ball-control element (HUD component 12) was clicked in this update
  // (HudMan2::IsComponentClicked(12, 1)), which switches a golf utility in
  // flight. No area answers it yet, so every caller gets the fallback,
  // false (only the fire button switches the utility), which says so once
  // in the log.
  virtual bool IsBallControlClicked() = 0;

 protected:
  ~IHud() = default;
};

extern GameInterfaceSlot<IHud> g_Hud;
