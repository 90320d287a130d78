/*
 * Computes axis-aligned boxes from spheres and point sets. Float points are folded directly into
 * the box, starting from Empty; packed points are first measured as 16-bit integers and only the
 * two resulting corners are scaled to floats. Both packed overloads test for zero points before
 * measuring.
 */
#include "XMath/XBoundBox.h"

#include "XMath/XBoundSphere.h"
#include "XMath/XVector3.h"
#include "XMath/XVector3s.h"

const XBoundBox XBoundBox::Zero = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
// The corners are inverted so that the first ordinary point replaces all six values.
const XBoundBox XBoundBox::Empty = {3.4028235e38f,  3.4028235e38f,  3.4028235e38f,
                                    -3.4028235e38f, -3.4028235e38f, -3.4028235e38f};

namespace {

// Integer extent of packed points; n must be at least 1.
struct PackedExtent {
  int16_t min[3];
  int16_t max[3];
};

PackedExtent MeasurePacked(const XVector3s* pPoints, uint32_t n) {
  PackedExtent e = {{pPoints[0].x, pPoints[0].y, pPoints[0].z}, {pPoints[0].x, pPoints[0].y, pPoints[0].z}};
  for (uint32_t i = 1; i < n; ++i) {
    const XVector3s& p = pPoints[i];
    if (p.x < e.min[0]) e.min[0] = p.x;
    if (p.y < e.min[1]) e.min[1] = p.y;
    if (p.z < e.min[2]) e.min[2] = p.z;
    if (p.x > e.max[0]) e.max[0] = p.x;
    if (p.y > e.max[1]) e.max[1] = p.y;
    if (p.z > e.max[2]) e.max[2] = p.z;
  }
  return e;
}

template <typename Point>
void MeasureFloat(XBoundBox& box, const Point* pPoints, uint32_t n) {
  box = XBoundBox::Empty;
  for (uint32_t i = 0; i < n; ++i) {
    const Point& p = pPoints[i];
    // Minimum and maximum are tested independently: with an else, a single point would set the
    // minimum and leave the maximum at -3.4028235e38. A NaN component fails both comparisons and
    // is skipped.
    if (p.x < box.min_x) box.min_x = p.x;
    if (p.y < box.min_y) box.min_y = p.y;
    if (p.z < box.min_z) box.min_z = p.z;
    if (p.x > box.max_x) box.max_x = p.x;
    if (p.y > box.max_y) box.max_y = p.y;
    if (p.z > box.max_z) box.max_z = p.z;
  }
}

}  // namespace

void XBoundBox::MakeFrom(const XBoundSphere& s) {
  if (s.Radius < 0.0f) {
    *this = Empty;
    return;
  }
  const float x = s.x, y = s.y, z = s.z, r = s.Radius;
  min_x = x - r;
  min_y = y - r;
  min_z = z - r;
  max_x = x + r;
  max_y = y + r;
  max_z = z + r;
}

void XBoundBox::MakeFrom(const XVector3* pPoints, uint32_t n) { MeasureFloat(*this, pPoints, n); }

void XBoundBox::MakeFrom(const XVector4* pPoints, uint32_t n) { MeasureFloat(*this, pPoints, n); }

void XBoundBox::MakeFrom(const XVector3s* pPoints, uint32_t n, uint32_t fractionalBits) {
  // Without a first point there is nothing to start from.
  if (n == 0) {
    *this = Empty;
    return;
  }
  const PackedExtent e = MeasurePacked(pPoints, n);
  // Unsigned shift: a count of 31 gives the positive 2^31, not INT_MIN.
  const float k = 1.0f / (float)(1u << (fractionalBits & 31));
  // With 8 fractional bits k is 1/256, so a packed -512 becomes -2.0.
  min_x = (float)e.min[0] * k;
  min_y = (float)e.min[1] * k;
  min_z = (float)e.min[2] * k;
  max_x = (float)e.max[0] * k;
  max_y = (float)e.max[1] * k;
  max_z = (float)e.max[2] * k;
}

void XBoundBox::MakeFrom(const XVector3s* pPoints, uint32_t n, const XCoord4f& scale) {
  if (n == 0) {
    *this = Empty;
    return;
  }
  const PackedExtent e = MeasurePacked(pPoints, n);
  const float k = 1.0f / 32768.0f;
  // A packed 16384 with scale 2 gives 16384 * 2 / 32768 = 1. The minimum is sure to stay at or
  // below the maximum only for non-negative scales.
  min_x = (float)e.min[0] * scale.x * k;
  min_y = (float)e.min[1] * scale.y * k;
  min_z = (float)e.min[2] * scale.z * k;
  max_x = (float)e.max[0] * scale.x * k;
  max_y = (float)e.max[1] * scale.y * k;
  max_z = (float)e.max[2] * scale.z * k;
}
