// What callers of IHud get while nothing is registered; tests derive their
// fakes from it and override what they need.
#pragma once

#include "data/IHud.h"

class HudFallback : public IHud {
 public:
  void ShowLayOfLand() override;
  bool IsIntroSequenceInProgress(uint32_t& state) override;
};
