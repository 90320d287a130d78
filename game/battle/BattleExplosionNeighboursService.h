// BattleExplosionNeighboursService: the explosion manager's neighbours with
// the flames served by the battle weapons: a flame body takes the push,
// scaled down to at most "FlameMaxSpeed", through Flame::BlastFlame. The
// spectators are the course's, from whose service it derives. The
// creature manager's active rope, when attached, is tested for a cut.
// The program's composition registers Instance() in g_ExplosionNeighbours.
#pragma once

#include "course/CourseExplosionNeighboursService.h"

class BattleExplosionNeighboursService : public CourseExplosionNeighboursService {
 public:
  // The program's one service.
  static BattleExplosionNeighboursService& Instance();

  void BlastFlame(CollidableEntity* pFlame, const XVector3& push) override;
  // NinjaRope::CheckForRopeCut on PlobMan's active rope while it is hooked.
  void CheckForRopeCut(const XVector3& centre, float radius) override;
};
