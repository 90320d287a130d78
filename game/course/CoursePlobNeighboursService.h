// CoursePlobNeighboursService: the creatures' neighbours with the course's
// part served by the running interactive object manager (InteractiveObjMan):
// whether an object holds the ball, which keeps the creature from switching
// a golf utility on in flight. Without the manager it answers as the
// unregistered interface does; everything else is the HUD's service. The
// program's composition registers Instance() in g_PlobNeighbours.
#pragma once

#include "hud/HudPlobNeighboursService.h"

class CoursePlobNeighboursService : public HudPlobNeighboursService {
 public:
  // The program's one service.
  static CoursePlobNeighboursService& Instance();

  bool IsCourseObjectActive() override;
};
