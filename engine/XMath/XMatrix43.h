// 4x3 float matrix: a 3x3 rotation-and-scale part followed by the
// translation row (m41, m42, m43). It stands for the 4x4 matrix whose fourth
// column is (0, 0, 0, 1); a point transforms as p' = p * m3 + t. The 3x3
// operations of XMatrix3 (PreScale, PostScale, PostRotateZ, SetIdentity) act
// on the 3x3 part only and leave the translation alone.
#pragma once

#include "XMath/XMatrix3.h"
#include "XMath/XVector3.h"

struct XMatrix4;

struct XMatrix43 : XMatrix3 {
  float m41, m42, m43;

  // Identity 3x3 part and zero translation.
  static const XMatrix43 Identity;

  // this = a * b: 3x3 part a3 * b3, translation a.t * b3 + b.t. Either
  // argument may be this matrix.
  void Multiply(const XMatrix43& a, const XMatrix43& b);
  // Copies the upper-left 3x3 block and the first three entries of the fourth
  // row of m; its fourth column is dropped.
  void SetFromMatrix(const XMatrix4& m);
  // this = this * T: adds (tx, ty, tz) to the translation row.
  void PostTranslate(float tx, float ty, float tz);
  // this = T * this: translation += tx * row1 + ty * row2 + tz * row3.
  void PreTranslate(float tx, float ty, float tz);
  // this = inverse of m: the 3x3 inverse of XMatrix3::Inverse (determinant
  // not tested) and translation -(t * inverse3). m may be this matrix.
  // Returns the result of the 3x3 inverse (ZYM_OK).
  ZRESULT Inverse(const XMatrix43& m);
  // The translation row as a point.
  XVector3 GetTranslation() const { return XVector3{m41, m42, m43}; }
};
static_assert(sizeof(XMatrix43) == 48, "XMatrix43 holds twelve floats");
