// IHazards: what the areas below the course ask of the hole's hazards: the
// pickups collected in this game, which the hole progress records.
//
// Reached through g_Hazards; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IHazards {
 public:
  // HazardsMan::GetCurrentPickups: the coins and gifts collected in this
  // game; false when no hazard manager exists. Unregistered: false, none.
  virtual bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) = 0;

 protected:
  ~IHazards() = default;
};

extern GameInterfaceSlot<IHazards> g_Hazards;
