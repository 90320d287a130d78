/*
 * Scales all four coefficients by one factor, so the plane itself does not move.
 */
#include "XMath/XPlane.h"

#include "XMath/InvSqrt.h"

void XPlane::Normalize() {
  const float k = invSqrt(a * a + b * b + c * c);
  a *= k;
  b *= k;
  c *= k;
  d *= k;
}
