// What callers of IPlobStates get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "creatures/IPlobStates.h"

class PlobStatesFallback : public IPlobStates {
 public:
  void UpdateState(Plob* pPlob, uint32_t state, uint32_t time) override;
  bool HandleWalkButtons(Plob* pPlob) override;
  void HandleAimButtons(Plob* pPlob) override;
  void HandleStateInput(Plob* pPlob, uint32_t state) override;
  void StartRuvaStroke(Plob* pPlob) override;
  bool HandleFireButtonUtility(Plob* pPlob) override;
  bool HandleFireButtonWeapon(Plob* pPlob) override;
  void CleanUpInShotState(Plob* pPlob) override;
  void IdleAnimReset(Plob* pPlob) override;
  void LeaveRuvaStroke(Plob* pPlob) override;
  void ClearMarkedForDeath(Plob* pPlob) override;
  void FubaromatonTest(Plob* pPlob) override;
};
