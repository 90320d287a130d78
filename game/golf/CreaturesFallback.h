// What callers of ICreatures get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "golf/ICreatures.h"

class CreaturesFallback : public ICreatures {
 public:
  CollidableEntity* GetCurrentPlob() override;
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override;
  bool GetCurrentPlobAimAngle(float& degrees) override;
  void SwitchOffRuvaUtility() override;
};
