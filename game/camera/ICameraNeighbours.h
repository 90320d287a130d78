// ICameraNeighbours: the cameras' questions no area answers yet, each with
// the answer every caller gets: the sheep hits of the shot (the statistics
// manager's counters), whether the random landscape generator's mask family
// allows zoom taps, and the frame of the front end's mouse pointer while
// the view is dragged. Their owners sit below the cameras; serving them
// changes what the cameras do, so they keep these answers until they are
// served, and nothing is registered here: the first use says so in the log.
//
// Reached through g_CameraNeighbours.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class ICameraNeighbours {
 public:
  // The sum of the statistics manager's two sheep-hit counters of the
  // current shot. Unregistered: 0.
  virtual uint32_t GetSheepHitCount() = 0;
  // Whether the random landscape generator exists and its current mask
  // family allows zoom taps (anything but the tall cavern). Unregistered:
  // false, taps keep the level.
  virtual bool RandomLandscapeAllowsZoom() = 0;
  // Sets the frame of the front end's mouse pointer sprite (0 normal, 1
  // dragging the view). Unregistered: nothing.
  virtual void SetPointerFrame(uint32_t frame) = 0;

 protected:
  ~ICameraNeighbours() = default;
};

extern GameInterfaceSlot<ICameraNeighbours> g_CameraNeighbours;
