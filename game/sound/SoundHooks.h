// SoundHooks: the links from the sound service and the sound tasks to the
// services that live outside this area: the application's HUD transform,
// which positional sounds are panned by, and the system clock that picks a
// random music track. Each service fills its entries when it starts and
// clears them when it stops; an empty entry means the service is not
// running, and the caller then does what the comment beside the entry says.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"

struct SoundHooks {
  // PlobsVAZApp::WorldToHUD: the HUD point of a world point, and
  // PlobsVAZApp::GetHUDFrustum: the HUD frustum, whose first two values are
  // its left and right bounds (either empty or null: sounds are not panned).
  void (*WorldToHUD)(const XVector3& world, XVector3& hud, bool bClamp) = nullptr;
  const float* (*GetHUDFrustum)() = nullptr;
  // The system time in ms (empty: the process's steady clock).
  uint32_t (*GetSystemTimeMs)() = nullptr;
};

extern SoundHooks g_SoundHooks;
