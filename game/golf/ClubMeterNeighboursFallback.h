// What callers of IClubMeterNeighbours get while nothing is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "golf/IClubMeterNeighbours.h"

class ClubMeterNeighboursFallback : public IClubMeterNeighbours {
 public:
  CollidableEntity* GetCurrentPlob() override;
  bool GetCurrentPlobAimAngle(float& degrees) override;
  bool GetFlagPosition(XVector3& position) override;
};
