// IDebugTools: what the creature's logic step asks of the debug tools
// while it runs its states: their per-step test of the current creature.
// The creature does every state's own work itself.
//
// Reached through g_DebugTools; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class Plob;

class IDebugTools {
 public:
  // The debug tools' per-step test of the current, non-phantom creature
  // (Fubaromaton::Test); the creature relies on nothing it does.
  // Unregistered: nothing.
  virtual void FubaromatonTest(Plob* pPlob) = 0;

 protected:
  ~IDebugTools() = default;
};

extern GameInterfaceSlot<IDebugTools> g_DebugTools;
