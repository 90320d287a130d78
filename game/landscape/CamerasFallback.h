// What callers of ICameras get while nothing is registered.
#pragma once

#include "landscape/ICameras.h"

class CamerasFallback : public ICameras {
 public:
  void FitCameraToLandscape() override;

  virtual ~CamerasFallback() = default;
};
