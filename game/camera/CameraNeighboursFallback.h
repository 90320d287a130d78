// What callers of ICameraNeighbours get: nothing serves it yet. Tests
// derive their fakes from it and override what they need.
#pragma once

#include "camera/ICameraNeighbours.h"

class CameraNeighboursFallback : public ICameraNeighbours {
 public:
  uint32_t GetSheepHitCount() override;
  bool RandomLandscapeAllowsZoom() override;
  void SetPointerFrame(uint32_t frame) override;
};
