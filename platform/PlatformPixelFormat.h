// What the OpenGL drawable of a window must offer: the buffers the renderer
// draws into. The defaults are the engine's: double buffered, accelerated,
// RGBA with a 16-bit depth buffer and an 8-bit stencil buffer. Sizes are
// minimums; the implementation may give more.
#pragma once

#include <cstdint>

struct PlatformPixelFormat {
  bool doubleBuffer = true;
  // Ask for a hardware-accelerated drawable first; when none can be had the
  // window falls back to whatever renderer the system offers.
  bool accelerated = true;
  uint8_t depthBits = 16;
  uint8_t stencilBits = 8;
};
