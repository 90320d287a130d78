// AIClock: the millisecond clock the computer player's planners read for
// their wall-clock limits. In play it is the engine's clock; a test puts a
// source of its own in its place to drive the limits.
#pragma once

#include <cstdint>

class AIClock {
 public:
  typedef uint32_t (*Source)();
  // Milliseconds: the source's, else the engine's clock.
  static uint32_t GetMilliseconds();
  // A replacement source; null puts the engine's clock back.
  static void SetSource(Source pSource) { s_pSource = pSource; }

 private:
  static Source s_pSource;
};
