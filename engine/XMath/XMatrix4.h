// 4x4 float matrix, stored row by row; points are row vectors (p' = p * M)
// with the translation in the fourth row. Used for view, projection and
// bone transforms.
#pragma once

#include "XBase/ZymBase.h"

struct XMatrix43;

struct XMatrix4 {
  float m11, m12, m13, m14;
  float m21, m22, m23, m24;
  float m31, m32, m33, m34;
  float m41, m42, m43, m44;

  static const XMatrix4 Identity;

  void SetIdentity();
  // this = a * b. Either argument may be this matrix.
  void Multiply(const XMatrix4& a, const XMatrix4& b);
  // this = A * b, A being a widened to 4x4 with fourth column (0, 0, 0, 1).
  // b may be this matrix.
  void Multiply(const XMatrix43& a, const XMatrix4& b);
  // Scales the first three entries of the first three rows: the first row by
  // sx, the second by sy, the third by sz. The fourth column is untouched.
  void PreScale(float sx, float sy, float sz);
  // this = this * T: every row r gains r.m4 * (tx, ty, tz) in its first three
  // entries.
  void PostTranslate(float tx, float ty, float tz);
  // The first three entries of the fourth row gain tx * row1 + ty * row2 +
  // tz * row3; m44 is untouched.
  void PreTranslate(float tx, float ty, float tz);
  // Inverse of an affine matrix: fails with ZYM_E_INVALIDARG (this unchanged)
  // when any of |m44 - 1|, |m14|, |m24|, |m34| exceeds 0.001; otherwise
  // writes the 3x3 inverse, translation -(t * inverse3) and fourth column
  // (0, 0, 0, 1), and returns ZYM_OK. m may be this matrix.
  ZRESULT InverseAffine(const XMatrix4& m);
  // this = adjugate of m (the transposed cofactor matrix). m may be this
  // matrix.
  void Adjoint(const XMatrix4& m);
  // Determinant by expansion along the first row.
  float det4x4() const;
  // Writes the adjugate of m, then divides all sixteen entries by det(m).
  // Fails with ZYM_E_FAIL when |det(m)| < 1e-5, leaving the adjugate in
  // place. m may be this matrix.
  ZRESULT InverseFull(const XMatrix4& m);
};
static_assert(sizeof(XMatrix4) == 64, "XMatrix4 holds sixteen floats");
