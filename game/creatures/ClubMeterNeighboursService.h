// ClubMeterNeighboursService: what the creature area tells the club power
// meter: the current creature of the creature manager and its aim angle.
// The flag of the hole comes from the running flag manager.
#pragma once

#include "golf/IClubMeterNeighbours.h"

class ClubMeterNeighboursService : public IClubMeterNeighbours {
 public:
  static ClubMeterNeighboursService& Instance();

  // PlobMan's current creature; null without a manager or a current one.
  CollidableEntity* GetCurrentPlob() override;
  // That creature's m_fAimAngle; false without one.
  bool GetCurrentPlobAimAngle(float& degrees) override;
  // The running flag manager's flag position; false without a flag.
  bool GetFlagPosition(XVector3& position) override;
};
