/*
 * Derives spheres from a box, from two other spheres or from a transformed sphere. A negative
 * radius is tested before two spheres are merged, so an empty one never enlarges the result.
 */
#include "XMath/XBoundSphere.h"

#include <cmath>

#include "XMath/XBoundBox.h"
#include "XMath/XMatrix43.h"

const XBoundSphere XBoundSphere::Zero = {0.0f, 0.0f, 0.0f, 0.0f};
const XBoundSphere XBoundSphere::Empty = {0.0f, 0.0f, 0.0f, -1.0f};
const XBoundSphere XBoundSphere::Huge = {0.0f, 0.0f, 0.0f, 1e38f};

void XBoundSphere::MakeFrom(const XBoundBox& box) {
  if (box.min_x > box.max_x) {
    Radius = -1.0f;
    return;
  }
  x = (box.min_x + box.max_x) / 2.0f;
  y = (box.min_y + box.max_y) / 2.0f;
  z = (box.min_z + box.max_z) / 2.0f;
  const float dx = box.max_x - box.min_x;
  const float dy = box.max_y - box.min_y;
  const float dz = box.max_z - box.min_z;
  Radius = std::sqrt(dx * dx + dy * dy + dz * dz) / 2.0f;
}

void XBoundSphere::MakeFrom(const XBoundSphere& a, const XBoundSphere& b) {
  if (a.Radius < 0.0f) {
    *this = b;
    return;
  }
  if (b.Radius < 0.0f) {
    *this = a;
    return;
  }
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float dz = b.z - a.z;
  const float dr = b.Radius - a.Radius;
  const float d2 = dx * dx + dy * dy + dz * dz;
  // Compares squares to avoid a root; equal centres also end here, since d2 is 0.
  if (dr * dr >= d2) {
    // One sphere holds the other.
    *this = dr >= 0.0f ? b : a;
    return;
  }
  const float d = std::sqrt(d2);
  // Read before x, y and z are written, because a may be this sphere.
  const float ax = a.x, ay = a.y, az = a.z;
  const float r = (d + a.Radius + b.Radius) / 2.0f;
  if (d > 1e-6f) {
    // Example: radius 1 at x = 0 and radius 2 at x = 5 give r = 4 and centre 0 + 5 * 6 / 10 = 3,
    // covering -1 to 7.
    x = ax + dx * (d + dr) / (2.0f * d);
    y = ay + dy * (d + dr) / (2.0f * d);
    z = az + dz * (d + dr) / (2.0f * d);
  } else {
    x = ax;
    y = ay;
    z = az;
  }
  Radius = r;
}

void XBoundSphere::Transform(const XMatrix43& m, const XBoundSphere& s) {
  const float sx = s.x, sy = s.y, sz = s.z, sr = s.Radius;
  x = sx * m.m11 + sy * m.m21 + sz * m.m31 + m.m41;
  y = sx * m.m12 + sy * m.m22 + sz * m.m32 + m.m42;
  z = sx * m.m13 + sy * m.m23 + sz * m.m33 + m.m43;

  const float q1 = m.m11 * m.m11 + m.m12 * m.m12 + m.m13 * m.m13;
  const float q2 = m.m21 * m.m21 + m.m22 * m.m22 + m.m23 * m.m23;
  const float q3 = m.m31 * m.m31 + m.m32 * m.m32 + m.m33 * m.m33;
  float q = q1;
  if (q2 > q) q = q2;
  if (q3 > q) q = q3;
  // Doubling on all axes gives q = 4 and so twice the radius.
  Radius = std::fabs(q - 1.0f) >= 0.01f ? std::sqrt(q) * sr : sr;
}
