// Ray or segment: start position, direction and whether it runs on without
// end.
#pragma once

#include "XMath/XVector3.h"

struct XRay {
  XVector3 Pos;
  XVector3 Dir;
  bool Infinite;
};
static_assert(sizeof(XRay) == 28, "XRay holds six floats and a flag");
