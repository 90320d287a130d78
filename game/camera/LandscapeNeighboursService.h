// LandscapeNeighboursService: what the landscape asks of the collision
// manager and the camera manager, behind ILandscapeNeighbours: the bodies
// around a point that random placements keep clear of, the course's
// collision areas once a hole's landscape is set up, and the game camera
// framing a newly loaded landscape. Each forwards to the running manager
// and, without one, answers as an unregistered interface does. The front
// end, the background, the random landscape generator, the exit points and
// the drop obstacles keep the interface's fallback until their owners
// land. The backdrop derives its service from this one to serve the water
// manager, and the program's composition registers that one in
// g_LandscapeNeighbours.
#pragma once

#include "landscape/LandscapeNeighboursFallback.h"

class LandscapeNeighboursService : public LandscapeNeighboursFallback {
 public:
  // The program's one service.
  static LandscapeNeighboursService& Instance();

  // CollisionMan::SphereCheck with nothing skipped and no class excluded;
  // the first `max` bodies found go into the arrays (either may be null).
  uint32_t FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass, uint32_t max) override;
  void SetUpCollisionAreas() override;
  // The camera manager's camera: bounds from the landscape, zoom level 2
  // and one logic step at time 0.
  void FitCameraToLandscape() override;
};
