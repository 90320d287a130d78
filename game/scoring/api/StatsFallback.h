// What callers of IStats get while nothing is registered; tests derive their
// fakes from it and override what they need.
#pragma once

#include "scoring/api/IStats.h"

class StatsFallback : public IStats {
 public:
  uint32_t GetTurnStat(uint32_t counter) override;
  uint32_t GetSheepHitCount() override;

  virtual ~StatsFallback() = default;
};
