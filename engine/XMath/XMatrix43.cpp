/*
 * Extends the 3x3 operations with a translation row, treating the absent fourth column as 0, 0, 0,
 * 1. Multiply and Inverse therefore handle the 3x3 part as XMatrix3 does and then work out the
 * translation separately.
 */
#include "XMath/XMatrix43.h"

#include "XMath/XMatrix4.h"

const XMatrix43 XMatrix43::Identity = {{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0.0f, 0.0f};

void XMatrix43::Multiply(const XMatrix43& a, const XMatrix43& b) {
  XMatrix43 r;
  r.m11 = a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
  r.m12 = a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
  r.m13 = a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
  r.m21 = a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
  r.m22 = a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
  r.m23 = a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
  r.m31 = a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
  r.m32 = a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
  r.m33 = a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
  // a's translation is carried through b's 3x3 part, then b's own is added. If a moves x by 1 and
  // b scales by 2 and moves by 5, m41 is 1 * 2 + 5 = 7.
  r.m41 = a.m41 * b.m11 + a.m42 * b.m21 + a.m43 * b.m31 + b.m41;
  r.m42 = a.m41 * b.m12 + a.m42 * b.m22 + a.m43 * b.m32 + b.m42;
  r.m43 = a.m41 * b.m13 + a.m42 * b.m23 + a.m43 * b.m33 + b.m43;
  *this = r;
}

void XMatrix43::SetFromMatrix(const XMatrix4& m) {
  m11 = m.m11;
  m12 = m.m12;
  m13 = m.m13;
  m21 = m.m21;
  m22 = m.m22;
  m23 = m.m23;
  m31 = m.m31;
  m32 = m.m32;
  m33 = m.m33;
  m41 = m.m41;
  m42 = m.m42;
  m43 = m.m43;
}

void XMatrix43::PostTranslate(float tx, float ty, float tz) {
  m41 += tx;
  m42 += ty;
  m43 += tz;
}

void XMatrix43::PreTranslate(float tx, float ty, float tz) {
  m41 += tx * m11 + ty * m21 + tz * m31;
  m42 += tx * m12 + ty * m22 + tz * m32;
  m43 += tx * m13 + ty * m23 + tz * m33;
}

ZRESULT XMatrix43::Inverse(const XMatrix43& m) {
  // Taken first because m may be this matrix, whose m41 is overwritten before m42 and m43 are
  // computed.
  const float tx = m.m41, ty = m.m42, tz = m.m43;
  const ZRESULT result = XMatrix3::Inverse(m);
  // The base call has already filled this matrix's 3x3 part, so m11 to m33 here are entries of the
  // inverse, not of m.
  m41 = -(tx * m11 + ty * m21 + tz * m31);
  m42 = -(tx * m12 + ty * m22 + tz * m32);
  m43 = -(tx * m13 + ty * m23 + tz * m33);
  return result;
}
