/*
 * Supplies the vector constants, the point transform and the text form of a vector.
 */
#include "XMath/XVector3.h"

#include <cstdio>

#include "XBase/IXStream.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"

const XVector3 XVector3::Zero = {0.0f, 0.0f, 0.0f};
const XVector3 XVector3::X = {1.0f, 0.0f, 0.0f};
const XVector3 XVector3::Y = {0.0f, 1.0f, 0.0f};
const XVector3 XVector3::Z = {0.0f, 0.0f, 1.0f};

XVector3& XVector3::Transform(const XVector3& p, const XMatrix43& m) {
  // Copied because p may be this vector: y and z still need the old x after it is overwritten.
  const float px = p.x, py = p.y, pz = p.z;
  x = px * m.m11 + py * m.m21 + pz * m.m31 + m.m41;
  y = px * m.m12 + py * m.m22 + pz * m.m32 + m.m42;
  z = px * m.m13 + py * m.m23 + pz * m.m33 + m.m43;
  return *this;
}

XTextStream& operator<<(XTextStream& stream, const XVector3& v) {
  char text[193];  // at most 192 characters and the terminator
  int length = std::snprintf(text, sizeof(text), "(%f,%f,%f)", (double)v.x, (double)v.y, (double)v.z);
  if (length < 0) return stream;
  // snprintf returns the length the whole text needs, not what it stored, so the clamp keeps Write
  // inside the array.
  if (length >= (int)sizeof(text)) length = (int)sizeof(text) - 1;
  IXSequentialStream* pTarget = stream.GetTarget();
  if (pTarget != nullptr) pTarget->Write(text, (uint32_t)length, nullptr);
  return stream;
}
