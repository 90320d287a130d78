// Plane a*x + b*y + c*z + d = 0: normal (a, b, c) and distance d. Used for
// the view frustum's clipping planes.
#pragma once

struct XPlane {
  float a, b, c, d;

  // Multiplies a, b, c and d by invSqrt(a*a + b*b + c*c), giving a unit
  // normal. Needs the inverse-square-root table (see XMath/InvSqrt.h).
  void Normalize();
};
static_assert(sizeof(XPlane) == 16, "XPlane holds four floats");
