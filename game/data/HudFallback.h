// What callers of IHud get while nothing is registered; tests derive their
// fakes from it and override what they need.
#pragma once

#include "data/IHud.h"

class HudFallback : public IHud {
 public:
  void ShowLayOfLand() override;
  bool IsIntroSequenceInProgress(uint32_t& state) override;
  void SpawnDamageNumber(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) override;
  void EnableHudComponent(uint32_t component, bool bOn) override;
  bool IsHudComponentEnabled(uint32_t component) override;
  bool IsBallControlHeld() override;
  void SetBallControlActive(bool bActive) override;
  void SetPowerHudLevel(float level) override;
  void DisplayUtilityWatch() override;
  bool IsHudMouseTaken() override;
  int32_t GetPanelIndexOfWeapon(uint32_t id) override;
  bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) override;
  bool IsBallControlClicked() override;
  bool HasHudMan() override;
  void OnClubChanged(uint32_t club) override;
};
