// Two-component float vector: 2-D positions, sizes, offsets and texture
// coordinates stored in containers.
#pragma once

struct XVector2 {
  float x, y;
};
static_assert(sizeof(XVector2) == 8, "XVector2 holds two floats");

// The same two floats under the names the container fields use.
typedef XVector2 XVector2f;
typedef XVector2 XCoord2f;
