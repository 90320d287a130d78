// SubRoundLauncher: the fuse of a bomb that bursts into sub-rounds (the
// banana and the cluster bomb). The parent takes its sub-rounds from its
// own pool in the weapon manager, launches each upwards from where it is
// and counts each among the held weapon's live shots, so that the turn
// waits for all of them. A pool that runs dry gives fewer sub-rounds: the
// bomb spawns those it gets and never uses a missing or busy one.
#pragma once

#include <cstdint>

class ProjectileRound;
class Round;
class WeaponsService;

class SubRoundLauncher {
 public:
  // The pool getter of the golf area's service that serves the bomb from
  // the weapon manager.
  using PoolGetter = Round* (WeaponsService::*)();

  // Launches up to the weapon data's sub-round count from the pool;
  // nothing for a sub-round, a simulation copy or a round without a
  // record. Returns the number launched.
  static uint32_t Launch(ProjectileRound& parent, uint32_t time, PoolGetter getter);
};
