// 3x3 float matrix for rotation and scale, stored row by row. Points are row
// vectors (p' = p * M); Multiply(a, b) = a * b applies a first; "Pre"
// operations multiply in front of the matrix, "Post" operations behind it.
#pragma once

#include "XBase/ZymBase.h"

struct XMatrix3 {
  float m11, m12, m13;
  float m21, m22, m23;
  float m31, m32, m33;

  static const XMatrix3 Identity;

  void SetIdentity();
  // this = a * b. Either argument may be this matrix.
  void Multiply(const XMatrix3& a, const XMatrix3& b);
  // this = this * S: scales the columns (every row's x, y, z by sx, sy, sz).
  void PostScale(float sx, float sy, float sz);
  // this = S * this: scales the first row by sx, the second by sy, the third by sz.
  void PreScale(float sx, float sy, float sz);
  // this = this * Rz(angle), the sine and cosine taken from FastTrig::SinCos0:
  // every row (x, y, z) becomes (x*c - y*s, x*s + y*c, z).
  void PostRotateZ(float angle);
  // this = inverse of m by cofactors, the determinant expanded along the first
  // row. The determinant is not tested: a singular m yields non-finite
  // entries. m may be this matrix. Returns ZYM_OK.
  ZRESULT Inverse(const XMatrix3& m);
};
static_assert(sizeof(XMatrix3) == 36, "XMatrix3 holds nine floats");
