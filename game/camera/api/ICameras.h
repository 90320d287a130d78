// ICameras: what the areas below the cameras ask of them: the game camera
// framing a newly loaded landscape (the landscape asks), and the aiming
// path dots a moving body leaves (the physics asks).
//
// Reached through g_Cameras; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class ICameras {
 public:
  // The camera manager's game camera: SetBoundsToLandscape,
  // SetZoomLevelIndex(2) and LogicUpdate(0). Unregistered: nothing, no
  // camera manager exists.
  virtual void FitCameraToLandscape() = 0;
  // PathDots::AddDot when the aiming path dots exist. Unregistered:
  // nothing, no dots are drawn.
  virtual void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                          uint32_t time) = 0;

 protected:
  ~ICameras() = default;
};

extern GameInterfaceSlot<ICameras> g_Cameras;
