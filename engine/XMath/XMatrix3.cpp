/*
 * Does the 3x3 arithmetic on which XMatrix43 and XMatrix4::InverseAffine build. Multiply and
 * Inverse finish a local result before assigning it, while the scale and rotation functions
 * rewrite the entries in place. The final assignment copies nine floats, so a derived XMatrix43
 * keeps its translation row.
 */
#include "XMath/XMatrix3.h"

#include "XMath/FastTrig.h"

const XMatrix3 XMatrix3::Identity = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

void XMatrix3::SetIdentity() { *this = Identity; }

void XMatrix3::Multiply(const XMatrix3& a, const XMatrix3& b) {
  // Built aside because a or b may be this matrix: storing m11 at once would spoil the later sums
  // that still read it.
  XMatrix3 r;
  r.m11 = a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
  r.m12 = a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
  r.m13 = a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
  r.m21 = a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
  r.m22 = a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
  r.m23 = a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
  r.m31 = a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
  r.m32 = a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
  r.m33 = a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
  *this = r;
}

void XMatrix3::PostScale(float sx, float sy, float sz) {
  m11 *= sx;
  m12 *= sy;
  m13 *= sz;
  m21 *= sx;
  m22 *= sy;
  m23 *= sz;
  m31 *= sx;
  m32 *= sy;
  m33 *= sz;
}

void XMatrix3::PreScale(float sx, float sy, float sz) {
  m11 *= sx;
  m12 *= sx;
  m13 *= sx;
  m21 *= sy;
  m22 *= sy;
  m23 *= sy;
  m31 *= sz;
  m32 *= sz;
  m33 *= sz;
}

void XMatrix3::PostRotateZ(float angle) {
  float s, c;
  FastTrig::SinCos0(angle, s, c);
  // x and y keep a row's old pair, because its second sum still needs the entry that the first has
  // overwritten.
  float x, y;
  x = m11;
  y = m12;
  m11 = x * c - y * s;
  m12 = x * s + y * c;
  x = m21;
  y = m22;
  m21 = x * c - y * s;
  m22 = x * s + y * c;
  x = m31;
  y = m32;
  m31 = x * c - y * s;
  m32 = x * s + y * c;
}

ZRESULT XMatrix3::Inverse(const XMatrix3& m) {
  // Cofactors of the first row, which also give the first column of the
  // adjugate.
  const float c11 = m.m22 * m.m33 - m.m23 * m.m32;
  const float c12 = m.m23 * m.m31 - m.m21 * m.m33;
  const float c13 = m.m21 * m.m32 - m.m22 * m.m31;
  // c12 and c13 already carry their signs, so the terms are simply added. For the diagonal 2, 4,
  // 5, c11 is 20 and det is 40, which makes inv.m11 0.5.
  const float det = m.m11 * c11 + m.m12 * c12 + m.m13 * c13;
  const float r = 1.0f / det;

  XMatrix3 inv;
  inv.m11 = c11 * r;
  inv.m12 = (m.m13 * m.m32 - m.m12 * m.m33) * r;
  inv.m13 = (m.m12 * m.m23 - m.m13 * m.m22) * r;
  inv.m21 = c12 * r;
  inv.m22 = (m.m11 * m.m33 - m.m13 * m.m31) * r;
  inv.m23 = (m.m13 * m.m21 - m.m11 * m.m23) * r;
  inv.m31 = c13 * r;
  inv.m32 = (m.m12 * m.m31 - m.m11 * m.m32) * r;
  inv.m33 = (m.m11 * m.m22 - m.m12 * m.m21) * r;
  *this = inv;
  return ZYM_OK;
}
