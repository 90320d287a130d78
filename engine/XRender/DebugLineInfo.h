// One queued debug line of the render manager: both ends already mapped to
// the drawing space, an opaque colour and the scene whose camera draws it.
// 32 bytes, the layout the line drawing points the vertex array at.
#pragma once

#include <cstdint>

struct DebugLineInfo {
  float m_Points[6];  // start x, y, z, end x, y, z
  uint8_t m_nRed;
  uint8_t m_nGreen;
  uint8_t m_nBlue;
  uint8_t m_nAlpha;  // always 255
  uint8_t m_nScene;
  uint8_t m_Pad[3];
};
static_assert(sizeof(DebugLineInfo) == 32, "a debug line is 32 bytes");
