// Three-component float vector: positions, directions and scales. Points
// are row vectors: transforming p by a 4x3 matrix gives p * m3 + t.
#pragma once

struct XMatrix43;
class XTextStream;

struct XVector3 {
  float x, y, z;

  static const XVector3 Zero;  // (0, 0, 0)
  static const XVector3 X;     // (1, 0, 0)
  static const XVector3 Y;     // (0, 1, 0)
  static const XVector3 Z;     // (0, 0, 1)

  // this = p * m3 + t. p may be this vector.
  XVector3& Transform(const XVector3& p, const XMatrix43& m);
};
static_assert(sizeof(XVector3) == 12, "XVector3 holds three floats");

// A float coordinate triple is stored as an XVector3.
typedef XVector3 XCoord3f;

// Writes "(x,y,z)" with %f formatting straight to the text stream's target
// (no escaping, no field width).
XTextStream& operator<<(XTextStream& stream, const XVector3& v);
