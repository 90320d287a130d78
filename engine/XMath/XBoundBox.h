// Axis-aligned bounding box: minimum and maximum corners. Empty when
// min_x > max_x.
#pragma once

#include <cstdint>

#include "XMath/XVector4.h"

struct XBoundSphere;
struct XVector3;
struct XVector3s;

struct XBoundBox {
  float min_x, min_y, min_z;
  float max_x, max_y, max_z;

  static const XBoundBox Zero;   // all six 0
  static const XBoundBox Empty;  // minimum 3.4028235e38, maximum -3.4028235e38 on all axes

  // The box round the sphere: centre -/+ radius on each axis when the radius
  // is >= 0 (or NaN); Empty for a negative radius.
  void MakeFrom(const XBoundSphere& s);
  // Componentwise minimum and maximum of n points, starting from Empty, so no
  // points give Empty.
  void MakeFrom(const XVector3* pPoints, uint32_t n);
  // As above, the fourth component of each point ignored.
  void MakeFrom(const XVector4* pPoints, uint32_t n);
  // Packed fixed-point positions with `fractionalBits` fractional bits: the
  // integer minimum and maximum, both corners multiplied by
  // 1 / 2^(fractionalBits & 31). No points give Empty.
  void MakeFrom(const XVector3s* pPoints, uint32_t n, uint32_t fractionalBits);
  // Packed positions with a per-axis scale: the integer minimum and maximum,
  // each axis multiplied by scale.x, .y or .z and by 1/32768. No points give
  // Empty.
  void MakeFrom(const XVector3s* pPoints, uint32_t n, const XCoord4f& scale);
};
static_assert(sizeof(XBoundBox) == 24, "XBoundBox holds six floats");
