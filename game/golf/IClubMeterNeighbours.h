// IClubMeterNeighbours: what the club power meter asks of the areas above
// it or not built yet: the current creature (its body and aim angle) and
// the flag of the hole.
//
// Reached through g_ClubMeterNeighbours; each method says what a caller
// gets while nothing is registered.
#pragma once

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;

class IClubMeterNeighbours {
 public:
  // PlobMan::GetCurrentPlob. Unregistered: null, no current creature.
  virtual CollidableEntity* GetCurrentPlob() = 0;
  // The current creature's aim angle m_fAimAngle in degrees; false without
  // a current creature. Unregistered: false.
  virtual bool GetCurrentPlobAimAngle(float& degrees) = 0;
  // The flag manager's flag position; false when there is no flag manager
  // or no flag. Unregistered: false.
  virtual bool GetFlagPosition(XVector3& position) = 0;

 protected:
  ~IClubMeterNeighbours() = default;
};

extern GameInterfaceSlot<IClubMeterNeighbours> g_ClubMeterNeighbours;
