// ICameras: what other areas ask of the cameras: the camera manager made
// and found (the game flow makes it for a game and pauses it), the game
// camera framing a newly loaded landscape (the landscape asks), and the
// aiming path dots a moving body leaves (the physics asks).
//
// Reached through g_Cameras; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class IXCamera;
class TaskObject;

class ICameras {
 public:
  // A new camera manager task that drives the given game camera, created by
  // its class with no reference yet (as ZymCreate makes objects) and not
  // yet initialised; the caller takes the first reference. Unregistered:
  // null, none is made.
  virtual TaskObject* CreateCameraMan(IXCamera* pGameCamera) = 0;
  // The running camera manager. Unregistered: null, none exists.
  virtual TaskObject* GetCameraMan() = 0;
  // The camera manager's game camera: SetBoundsToLandscape,
  // SetZoomLevelIndex(2) and LogicUpdate(0). Unregistered: nothing, no
  // camera manager exists.
  virtual void FitCameraToLandscape() = 0;
  // PathDots::AddDot when the aiming path dots exist. Unregistered:
  // nothing, no dots are drawn.
  virtual void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                          uint32_t time) = 0;
  // PathDots::ClearDots: the dots of the shot type drawn from start, and
  // PathDots::ClearTurnsDots: every dot of the turn. Unregistered or
  // without dots: nothing.
  virtual void ClearPathDots(const XVector3& start, uint32_t type) = 0;
  virtual void ClearTurnsPathDots() = 0;
  // PathDots::AreAnyDotsWithinRange: whether a dot lies within range of
  // the point, the nearest in out. Unregistered or without dots: false,
  // out unchanged.
  virtual bool AreAnyPathDotsWithinRange(const XVector3& point, float range, XVector3& out) = 0;
  // CameraMan::ProcessInput: the zoom and look buttons of the player's pad
  // for the game camera. Unregistered or without a camera manager:
  // nothing.
  virtual void ProcessCameraInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) = 0;

 protected:
  ~ICameras() = default;
};

extern GameInterfaceSlot<ICameras> g_Cameras;
