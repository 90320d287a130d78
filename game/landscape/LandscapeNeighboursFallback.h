// What callers of ILandscapeNeighbours get while nothing is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "landscape/ILandscapeNeighbours.h"

class LandscapeNeighboursFallback : public ILandscapeNeighbours {
 public:
  TaskObject* GetFrontendManTask() override;
  uint32_t GetDropObstacles(bool bCreatures, bool bFlames, bool bAllCrates, float* pX, uint32_t max) override;

  virtual ~LandscapeNeighboursFallback() = default;
};
