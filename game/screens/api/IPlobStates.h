// IPlobStates: what the creature's logic step asks of the areas above it
// while it runs its states: the debug tools' per-step test of the current
// creature, and whether the course's hazards have moved near the aiming
// line, which makes the aim preview run again. The creature does every
// state's own work itself.
//
// Reached through g_PlobStates; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class Plob;

class IPlobStates {
 public:
  // The debug tools' per-step test of the current, non-phantom creature
  // (Fubaromaton::Test); the creature relies on nothing it does.
  // Unregistered: nothing.
  virtual void FubaromatonTest(Plob* pPlob) = 0;
  // HazardsMan::CheckForChange: true when a hazard has noted a change since
  // it was last asked (asking takes the notes). Unregistered: false, only
  // the creature's own aim, power, facing, weapon or position renew the
  // preview.
  virtual bool HaveHazardsChanged() = 0;

 protected:
  ~IPlobStates() = default;
};

extern GameInterfaceSlot<IPlobStates> g_PlobStates;
