// What callers of IPlobStates get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "creatures/IPlobStates.h"

class PlobStatesFallback : public IPlobStates {
 public:
  void UpdateState(Plob* pPlob, uint32_t state, uint32_t time) override;
  void HandleStateInput(Plob* pPlob, uint32_t state) override;
  void CleanUpInShotState(Plob* pPlob) override;
  void IdleAnimReset(Plob* pPlob) override;
  void ClearMarkedForDeath(Plob* pPlob) override;
  bool OpenParachute(Plob* pPlob) override;
  void MarkSimulationFallen(Plob* pPlob) override;
  void CollectCratesInWay(Plob* pPlob, const XVector3& move) override;
  void FubaromatonTest(Plob* pPlob) override;
  void PreUpdateNinjaRope(Plob* pPlob) override;
  void PostUpdateNinjaRope(Plob* pPlob) override;
  void DrownPlob(Plob* pPlob) override;
  void PostUpdateThinks(Plob* pPlob, uint32_t time) override;
  void UpdateShotPreview(Plob* pPlob) override;
  uint32_t GetMarkedForDeath(Plob* pPlob) override;
  void SetMarkedForDeath(Plob* pPlob, uint32_t mark) override;
  void UpdateSkinColour(Plob* pPlob) override;
  void GiveRandomName(Plob* pPlob) override;
  void PlayUtilityHoldAnims(Plob* pPlob) override;
  void ClearUtilityHoldAnims(Plob* pPlob) override;
  void StartUsingNinjaRope(Plob* pPlob) override;
  void StopUsingNinjaRope(Plob* pPlob) override;
  void CancelNinjaRope(Plob* pPlob) override;
  bool StartUsingJetPack(Plob* pPlob) override;
  void StopUsingJetPack(Plob* pPlob) override;
  void StopUsingParachute(Plob* pPlob, bool bClose) override;
  void StopUsingPneumaticDrill(Plob* pPlob) override;
  void StartPlacingGirder(Plob* pPlob, uint32_t kind) override;
  bool HandleFireButtonDrill(Plob* pPlob) override;
  bool HandleFireButtonParachute(Plob* pPlob) override;
};
