// What callers of IRopePlanner get while nothing is registered; tests derive
// their fakes from it.
#pragma once

#include "ai/api/IRopePlanner.h"

class RopePlannerFallback : public IRopePlanner {
 public:
  bool GetRopeAnchor(float& x, float& y) override;
};
