// IMatchStart: what the game lobby asks of the networked match when its
// start hand-shake ends: enter play (the match synchronisation sends the
// start to every peer and takes over). The match is built beside the lobby
// and registered by the composition; while nothing is registered the
// fallback enters nothing, so the lobby stays in its wait.
#pragma once

#include "base/GameInterfaceSlot.h"

class IMatchStart {
 public:
  virtual ~IMatchStart() = default;
  // WiFiGame::EnterPlay (enters play once). Unregistered: nothing.
  virtual void EnterPlay() = 0;
};

// The fallback: no networked match to hand over to.
class MatchStartFallback : public IMatchStart {
 public:
  void EnterPlay() override {}
};

extern GameInterfaceSlot<IMatchStart> g_MatchStart;
