// What callers of IHud get while nothing is registered; tests derive their
// fakes from it and override what they need.
#pragma once

#include "hud/api/IHud.h"

// Overrides each pure virtual method of IHud, which makes the class concrete and lets one static
// instance stand behind g_Hud. A new pure virtual method in IHud needs an override here too, or
// that instance no longer compiles. The class has no fields, so its answers depend on neither
// earlier calls nor their order: a component switched on still reads as off, and a pushed state
// needs no matching pop. A derived class therefore has to keep whatever state it wants to report
// back.
class HudFallback : public IHud {
 public:
  bool IsIntroSequenceInProgress(uint32_t& state) override;
  void EnableHudComponent(uint32_t component, bool bOn) override;
  bool IsHudComponentEnabled(uint32_t component) override;
  bool IsBallControlHeld() override;
  bool IsHudMouseTaken() override;
  int32_t GetPanelIndexOfWeapon(uint32_t id) override;
  bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) override;
  bool IsBallControlClicked() override;
  bool HasHudMan() override;
  void PushHudState() override;
  void PopHudState() override;
  void EnableHud(bool bOn) override;
  void CheckHudMouseClick(bool bPointer, float x, float y, bool bButton) override;
  bool IsHudComponentClicked(uint32_t component, uint32_t button) override;
  void HudProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;
  void EnablePlobNameTags(uint32_t plob) override;
  void ShowClubBag(bool bShow, uint32_t mode) override;
  uint32_t GetClubBagSelectionType() override;
  uint32_t GetIntroCameraState() override;
  void BeginIntroFlyOver() override;
  void BeginIntroShowPoint(const XVector3& point) override;
  bool IsIntroShowPointPending() override;
  void FinishIntro() override;
  TaskObject* GetHudMan() override;
  void SendHudEvent(uint32_t event) override;
  HudSafeRect GetHudSafeRect() override;
  uint32_t AllocHudSprites(uint32_t count, uint32_t type, uint8_t scene, bool bVisible) override;
  XSpriteSetInstance* EditHudSprites(uint32_t index) override;
  HudElementData* GetHudElementData(uint32_t slot) override;
  void EnableHudComponentFor(uint32_t component, bool bOn, uint32_t index) override;
  bool IsCommentaryShowing() override;
  bool IsBallControlKeptOn() override;
};
