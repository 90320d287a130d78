// IMatchDriver: what the networked match's machine asks of the test harness
// that plays and traces a match from inside the game (the match driver,
// which presses the online screens and so sits above them): its own turn
// before every step of the game's machine, the step just made, and a
// turn-end check whose snapshot is processed and whose summary is about to
// go out.
//
// Reached through g_MatchDriver; while nothing is registered there is no
// driver, and the machine runs as it does when the environment names no
// driver file.
#pragma once

#include "base/GameInterfaceSlot.h"

namespace WiFiGame {
struct Match;
}

class IMatchDriver {
 public:
  // Before every step of the game's own machine, whatever its mode.
  // Unregistered: nothing.
  virtual void Tick() = 0;
  // After every step of the game's own machine. Unregistered: nothing.
  virtual void Step(const WiFiGame::Match& match) = 0;
  // Once the check's snapshot is processed and before its summary goes
  // out; the driver may force a fault into the snapshot. Unregistered:
  // nothing, the snapshot is left as it is.
  virtual void BeforeSummary(WiFiGame::Match& match) = 0;

 protected:
  ~IMatchDriver() = default;
};

extern GameInterfaceSlot<IMatchDriver> g_MatchDriver;
