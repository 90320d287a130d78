// ICameras: what the landscape asks of the camera manager: the game camera
// framing a newly loaded landscape.
//
// Reached through g_Cameras; the method says what a caller gets while
// nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class ICameras {
 public:
  // The camera manager's game camera: SetBoundsToLandscape,
  // SetZoomLevelIndex(2) and LogicUpdate(0). Unregistered: nothing, no
  // camera manager exists.
  virtual void FitCameraToLandscape() = 0;

 protected:
  ~ICameras() = default;
};

extern GameInterfaceSlot<ICameras> g_Cameras;
