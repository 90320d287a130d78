// What callers of IPlobStates get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "creatures/IPlobStates.h"

class PlobStatesFallback : public IPlobStates {
 public:
  void UpdateState(Plob* pPlob, uint32_t state, uint32_t time) override;
  void HandleAimButtons(Plob* pPlob) override;
  void HandleStateInput(Plob* pPlob, uint32_t state) override;
  void StartRuvaStroke(Plob* pPlob) override;
  bool HandleFireButtonUtility(Plob* pPlob) override;
  bool HandleFireButtonWeapon(Plob* pPlob) override;
  void CleanUpInShotState(Plob* pPlob) override;
  void IdleAnimReset(Plob* pPlob) override;
  void LeaveRuvaStroke(Plob* pPlob) override;
  void ClearMarkedForDeath(Plob* pPlob) override;
  void HideWeapon(Plob* pPlob) override;
  void CancelUtility(Plob* pPlob) override;
  void SelectWeaponUtility(Plob* pPlob, uint32_t id) override;
  bool OpenParachute(Plob* pPlob) override;
  void MarkSimulationFallen(Plob* pPlob) override;
  void MakeNearbyPlobsSlide(Plob* pPlob, float range, float speed) override;
  bool StartSliding(Plob* pPlob, float speedX) override;
  void CollectCratesInWay(Plob* pPlob, const XVector3& move) override;
  void FubaromatonTest(Plob* pPlob) override;
  void PreUpdateNinjaRope(Plob* pPlob) override;
  void PostUpdateNinjaRope(Plob* pPlob) override;
  void UpdateWeapon(Plob* pPlob) override;
  void CheckForPlobContention(Plob* pPlob) override;
  void DrownPlob(Plob* pPlob) override;
  void PostUpdateThinks(Plob* pPlob, uint32_t time) override;
  void UpdateShotPreview(Plob* pPlob) override;
  void ClearSpinAndAftertouch(Plob* pPlob) override;
  uint32_t GetMarkedForDeath(Plob* pPlob) override;
  void SetMarkedForDeath(Plob* pPlob, uint32_t mark) override;
  void UpdateSkinColour(Plob* pPlob) override;
  void GiveRandomName(Plob* pPlob) override;
  void PlayUtilityHoldAnims(Plob* pPlob) override;
  void ClearUtilityHoldAnims(Plob* pPlob) override;
};
