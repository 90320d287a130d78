// CourseExplosionNeighboursService: the explosion manager's neighbours with
// the spectators' part served by the course: a spectator body an explosion
// pushes is blasted upwards (CivilianPlob::BlastCivilian((0, 150.75, 0),
// true)). The flames and the rope keep what the unregistered interface
// does until their areas serve them. The program's composition registers
// Instance() in g_ExplosionNeighbours.
#pragma once

#include "creatures/ExplosionNeighboursFallback.h"

class CourseExplosionNeighboursService : public ExplosionNeighboursFallback {
 public:
  // The program's one service.
  static CourseExplosionNeighboursService& Instance();

  // Nothing for a body that is no spectator.
  void BlastCivilian(CollidableEntity* pCivilian) override;
};
