// What callers of IPlobStates get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "creatures/IPlobStates.h"

class PlobStatesFallback : public IPlobStates {
 public:
  void UpdateState(Plob* pPlob, uint32_t state, uint32_t time) override;
  void HandleStateInput(Plob* pPlob, uint32_t state) override;
  bool OpenParachute(Plob* pPlob) override;
  void FubaromatonTest(Plob* pPlob) override;
  void PreUpdateNinjaRope(Plob* pPlob) override;
  void PostUpdateNinjaRope(Plob* pPlob) override;
  void UpdateShotPreview(Plob* pPlob) override;
  void PlayUtilityHoldAnims(Plob* pPlob) override;
  void ClearUtilityHoldAnims(Plob* pPlob) override;
  void StartUsingNinjaRope(Plob* pPlob) override;
  void StopUsingNinjaRope(Plob* pPlob) override;
  void CancelNinjaRope(Plob* pPlob) override;
  bool StartUsingJetPack(Plob* pPlob) override;
  void StopUsingJetPack(Plob* pPlob) override;
  void StopUsingParachute(Plob* pPlob, bool bClose) override;
  bool HandleFireButtonParachute(Plob* pPlob) override;
};
