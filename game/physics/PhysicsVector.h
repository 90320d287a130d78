// Small vector helpers of the physics, written out per component so that
// every step evaluates its floats in one fixed order (the logic is
// bit-exact across peers).
#pragma once

#include "XMath/XVector3.h"

namespace PhysicsVector {

inline XVector3 Add(const XVector3& a, const XVector3& b) { return XVector3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline XVector3 Sub(const XVector3& a, const XVector3& b) { return XVector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline XVector3 Scale(const XVector3& a, float s) { return XVector3{a.x * s, a.y * s, a.z * s}; }
inline float Dot(const XVector3& a, const XVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float LengthSquared(const XVector3& a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

}  // namespace PhysicsVector
