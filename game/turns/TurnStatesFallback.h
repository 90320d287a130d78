// What the turn logic gets from ITurnStates while nothing is registered;
// tests derive their fakes from it.
#pragma once

#include "turns/ITurnStates.h"

class TurnStatesFallback : public ITurnStates {
 public:
  void UpdateState(TurnLogic& logic, uint32_t state, uint32_t time) override;

  virtual ~TurnStatesFallback() = default;
};
