// What callers of IDebugTools get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "screens/api/IDebugTools.h"

class DebugToolsFallback : public IDebugTools {
 public:
  void FubaromatonTest(Plob* pPlob) override;
};
