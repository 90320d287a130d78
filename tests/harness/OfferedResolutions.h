// OfferedResolutions: the window sizes the video settings offer a player,
// read from the settings screen itself in the running game. The screen is
// given a display whose modes cover each aspect ratio in a few sizes; its
// aspect-ratio cell is stepped through every ratio and the resolutions it
// lists for each are gathered, in the order first met.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "FrontEndHarness.h"

class OfferedResolutions {
 public:
  // Pushes the video settings over the screen on top, reads them and pops
  // them again; the display's own mode lister is put back. Empty when the
  // screen was not built.
  static std::vector<std::pair<uint32_t, uint32_t>> Collect(FrontEndHarness& harness);
};
