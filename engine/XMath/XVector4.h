// Four-component float vector: homogeneous coordinates, four-float vertex
// positions and per-axis scales.
#pragma once

struct XVector4 {
  float x, y, z, w;
};
static_assert(sizeof(XVector4) == 16, "XVector4 holds four floats");

// The same four floats under the names the container fields use.
typedef XVector4 XVector4f;
typedef XVector4 XCoord4f;
