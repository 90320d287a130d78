// What callers of IPlobStates get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "screens/api/IPlobStates.h"

class PlobStatesFallback : public IPlobStates {
 public:
  void FubaromatonTest(Plob* pPlob) override;
  bool HaveHazardsChanged() override;
};
