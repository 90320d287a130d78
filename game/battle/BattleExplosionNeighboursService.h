// BattleExplosionNeighboursService: the explosion manager's neighbours with
// the flames served by the battle weapons: a flame body takes the push,
// scaled down to at most "FlameMaxSpeed", through Flame::BlastFlame. The
// spectators are the course's, from whose service it derives; the ninja
// rope has no class in this game yet and keeps the unregistered answer.
// The program's composition registers Instance() in g_ExplosionNeighbours.
#pragma once

#include "course/CourseExplosionNeighboursService.h"

class BattleExplosionNeighboursService : public CourseExplosionNeighboursService {
 public:
  // The program's one service.
  static BattleExplosionNeighboursService& Instance();

  void BlastFlame(CollidableEntity* pFlame, const XVector3& push) override;
};
