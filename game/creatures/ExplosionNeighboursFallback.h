// What callers of IExplosionNeighbours get while nothing is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "creatures/IExplosionNeighbours.h"

class ExplosionNeighboursFallback : public IExplosionNeighbours {
 public:
  void BlastFlame(CollidableEntity* pFlame, const XVector3& push) override;
  void BlastCivilian(CollidableEntity* pCivilian) override;
  void CheckForRopeCut(const XVector3& centre, float radius) override;
};
