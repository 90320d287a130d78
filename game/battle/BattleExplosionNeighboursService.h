// BattleExplosionNeighboursService: the explosion manager's neighbours with
// the flames served by the battle weapons: a flame body takes the push,
// scaled down to at most "FlameMaxSpeed", through Flame::BlastFlame. The
// spectators and the ninja rope have no class in this game yet: their
// entries keep the unregistered answers (the fallback's). The program's
// composition registers Instance() in g_ExplosionNeighbours.
#pragma once

#include "creatures/ExplosionNeighboursFallback.h"

class BattleExplosionNeighboursService : public ExplosionNeighboursFallback {
 public:
  // The program's one service.
  static BattleExplosionNeighboursService& Instance();

  void BlastFlame(CollidableEntity* pFlame, const XVector3& push) override;
};
