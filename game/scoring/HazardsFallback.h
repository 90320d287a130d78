// What callers of IHazards get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "scoring/IHazards.h"

class HazardsFallback : public IHazards {
 public:
  bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) override;
};
