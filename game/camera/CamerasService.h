// CamerasService: the camera manager's answer to the landscape (ICameras):
// the game camera framing a newly loaded landscape; without a camera
// nothing happens. The program's composition registers Instance() in
// g_Cameras.
#pragma once

#include "landscape/ICameras.h"

class CamerasService final : public ICameras {
 public:
  // The program's one service.
  static CamerasService& Instance();

  // The camera manager's camera: bounds from the landscape, zoom level 2
  // and one logic step at time 0.
  void FitCameraToLandscape() override;
};
