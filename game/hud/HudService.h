// HudService: the HUD's answers to the areas below it (IHud), served by the
// running HUD manager (HudMan2): whether it exists and the aiming reticle,
// and by the running intro camera (IntroCameraMan): the fly-over's
// sequence; for the creatures: components switched and asked for, the
// ball-control element held and clicked, whether the HUD took the mouse,
// and the weapons panel's order (PanelHud); for the turn logic: the HUD's
// state pushed and popped, the HUD enabled, the pointer checked and clicks
// read, the HUD's input while the golf bag is open, the creatures' name
// tags, the club bag, the intro fly-over's state and start and whether the
// ball-control element stays on through retreat time; the HUD manager
// itself and its events; and for the areas above the HUD (its golf
// elements, the scorecard, the course machinery, the tutorials, the
// screens), which reach it only through this service: the safe rectangle,
// the sprite sets, the slots' mouse records, a creature's part of a
// component and whether the commentary banner shows. Without a HUD manager
// or an intro nothing is shown, no intro runs and each answers as the
// fallback does. What the play shows on the HUD comes by event
// (base/PlayEvents.h), heard by the manager and its golf elements. The
// program's composition registers Instance() in g_Hud.
#pragma once

#include "hud/api/HudFallback.h"

class HudService final : public HudFallback {
 public:
  // The program's one service.
  static HudService& Instance();

  bool IsIntroSequenceInProgress(uint32_t& state) override;
  void EnableHudComponent(uint32_t component, bool bOn) override;
  bool IsHudComponentEnabled(uint32_t component) override;
  // Hit area 1 of the ball-control element is held down.
  bool IsBallControlHeld() override;
  // A completed click in hit area 1 of the ball-control element, consumed:
  // the creature in flight switches its golf utility with it.
  bool IsBallControlClicked() override;
  bool IsHudMouseTaken() override;
  // The weapons panel's order (PanelHud).
  int32_t GetPanelIndexOfWeapon(uint32_t id) override;
  bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) override;
  bool HasHudMan() override;

  void PushHudState() override;
  void PopHudState() override;
  void EnableHud(bool bOn) override;
  // With the pointer, a click check at the HUD point; without it, the
  // HUD's mouse handling is cancelled.
  void CheckHudMouseClick(bool bPointer, float x, float y, bool bButton) override;
  // The component's click in the button's hit area, consumed.
  bool IsHudComponentClicked(uint32_t component, uint32_t button) override;
  void HudProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;
  // The name tag components 5 and 6 shown for the creature.
  void EnablePlobNameTags(uint32_t plob) override;
  // The club bag component activated in the mode (0 clubs, 2 utilities),
  // or deactivated.
  void ShowClubBag(bool bShow, uint32_t mode) override;
  // 1 while the bag chooses golf utilities, otherwise 0.
  uint32_t GetClubBagSelectionType() override;
  // 0 without an intro camera or when its sequence is over, 1 while it
  // waits to begin, 2 while a sequence is in progress.
  uint32_t GetIntroCameraState() override;
  // The HUD enabled (through this service's EnableHud), then the intro
  // camera's Begin.
  void BeginIntroFlyOver() override;
  void BeginIntroShowPoint(const XVector3& point) override;
  bool IsIntroShowPointPending() override;
  void FinishIntro() override;
  // The manager's ball-control element asked (BallControlHud::
  // ShouldBeDisplayed); false without a manager.
  bool IsBallControlKeptOn() override;

  // HudMan2::c_pTheInstance.
  TaskObject* GetHudMan() override;
  // HudMan2::OnEvent; an event outside 1 to 3 is not sent.
  void SendHudEvent(uint32_t event) override;

  // The running manager's safe rectangle, sprite sets and slot records.
  HudSafeRect GetHudSafeRect() override;
  uint32_t AllocHudSprites(uint32_t count, uint32_t type, uint8_t scene, bool bVisible) override;
  XSpriteSetInstance* EditHudSprites(uint32_t index) override;
  HudElementData* GetHudElementData(uint32_t slot) override;
  // HudMan2::EnableComponent for one creature's part.
  void EnableHudComponentFor(uint32_t component, bool bOn, uint32_t index) override;
  // The commentary slot's banner is out; false when the slot holds none.
  bool IsCommentaryShowing() override;
};
