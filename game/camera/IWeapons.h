// IWeapons: what the areas below golf play ask of the weapon manager: the
// club in hand and the golf ball in play. The cameras and the aiming path
// dots ask it.
//
// Reached through g_Weapons; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IWeapons {
 public:
  // The weapon manager's current club: 0 driver, 1 iron, 2 sand wedge,
  // 3 putter, 4 none. Unregistered: 4.
  virtual uint32_t GetCurrentClub() = 0;
  // The trackable id of the weapon manager's golf ball, or -1 without one.
  // Unregistered: -1.
  virtual int32_t GetGolfBallTrackableId() = 0;

 protected:
  ~IWeapons() = default;
};

extern GameInterfaceSlot<IWeapons> g_Weapons;
