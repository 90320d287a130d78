/*
 * Multiplies, moves and inverts 4x4 matrices. There are two ways to an inverse: InverseAffine
 * inverts the 3x3 block through XMatrix3 and derives the translation from it, while InverseFull
 * combines det4x4 with Adjoint and so also handles a general fourth column, as in a projection.
 * Both of those last two are built from the 3x3 determinants of Det3.
 */
#include "XMath/XMatrix4.h"

#include <cmath>

#include "XMath/XMatrix43.h"

const XMatrix4 XMatrix4::Identity = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

namespace {

// Determinant of the 3x3 matrix with rows (a, b, c), (d, e, f), (g, h, i),
// expanded along its first row.
inline float Det3(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
  // The middle minor is subtracted, as the cofactor signs along a first row run plus, minus, plus.
  // The diagonal 2, 3, 4 gives 2 * 12 = 24.
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

}  // namespace

void XMatrix4::SetIdentity() { *this = Identity; }

void XMatrix4::Multiply(const XMatrix4& a, const XMatrix4& b) {
  // A local result keeps a and b readable until the last entry is done, whichever of them is this
  // matrix.
  XMatrix4 r;
  r.m11 = a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31 + a.m14 * b.m41;
  r.m12 = a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32 + a.m14 * b.m42;
  r.m13 = a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33 + a.m14 * b.m43;
  r.m14 = a.m11 * b.m14 + a.m12 * b.m24 + a.m13 * b.m34 + a.m14 * b.m44;
  r.m21 = a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31 + a.m24 * b.m41;
  r.m22 = a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32 + a.m24 * b.m42;
  r.m23 = a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33 + a.m24 * b.m43;
  r.m24 = a.m21 * b.m14 + a.m22 * b.m24 + a.m23 * b.m34 + a.m24 * b.m44;
  r.m31 = a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31 + a.m34 * b.m41;
  r.m32 = a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32 + a.m34 * b.m42;
  r.m33 = a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33 + a.m34 * b.m43;
  r.m34 = a.m31 * b.m14 + a.m32 * b.m24 + a.m33 * b.m34 + a.m34 * b.m44;
  r.m41 = a.m41 * b.m11 + a.m42 * b.m21 + a.m43 * b.m31 + a.m44 * b.m41;
  r.m42 = a.m41 * b.m12 + a.m42 * b.m22 + a.m43 * b.m32 + a.m44 * b.m42;
  r.m43 = a.m41 * b.m13 + a.m42 * b.m23 + a.m43 * b.m33 + a.m44 * b.m43;
  r.m44 = a.m41 * b.m14 + a.m42 * b.m24 + a.m43 * b.m34 + a.m44 * b.m44;
  *this = r;
}

// Leaves out the products with a's implied fourth column: the first three rows lose their fourth
// term, and the last row takes b's fourth row whole, as if multiplied by 1. The local result is
// needed because b may be this matrix.
void XMatrix4::Multiply(const XMatrix43& a, const XMatrix4& b) {
  XMatrix4 r;
  r.m11 = a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
  r.m12 = a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
  r.m13 = a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
  r.m14 = a.m11 * b.m14 + a.m12 * b.m24 + a.m13 * b.m34;
  r.m21 = a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
  r.m22 = a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
  r.m23 = a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
  r.m24 = a.m21 * b.m14 + a.m22 * b.m24 + a.m23 * b.m34;
  r.m31 = a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
  r.m32 = a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
  r.m33 = a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
  r.m34 = a.m31 * b.m14 + a.m32 * b.m24 + a.m33 * b.m34;
  r.m41 = a.m41 * b.m11 + a.m42 * b.m21 + a.m43 * b.m31 + b.m41;
  r.m42 = a.m41 * b.m12 + a.m42 * b.m22 + a.m43 * b.m32 + b.m42;
  r.m43 = a.m41 * b.m13 + a.m42 * b.m23 + a.m43 * b.m33 + b.m43;
  r.m44 = a.m41 * b.m14 + a.m42 * b.m24 + a.m43 * b.m34 + b.m44;
  *this = r;
}

// The result equals S * this when m14, m24 and m34 are 0, as they are in an affine matrix.
void XMatrix4::PreScale(float sx, float sy, float sz) {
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

// Each row's fourth entry weights the shift, and that column is read but not written, so the order
// of the lines is free. In an affine matrix the weights are 0, 0, 0, 1 and only the fourth row
// moves; a projection with a nonzero m34 has its third row changed as well.
void XMatrix4::PostTranslate(float tx, float ty, float tz) {
  m11 += m14 * tx;
  m12 += m14 * ty;
  m13 += m14 * tz;
  m21 += m24 * tx;
  m22 += m24 * ty;
  m23 += m24 * tz;
  m31 += m34 * tx;
  m32 += m34 * ty;
  m33 += m34 * tz;
  m41 += m44 * tx;
  m42 += m44 * ty;
  m43 += m44 * tz;
}

// Matches T * this when tx * m14 + ty * m24 + tz * m34 is 0, which holds for affine matrices.
void XMatrix4::PreTranslate(float tx, float ty, float tz) {
  m41 += tx * m11 + ty * m21 + tz * m31;
  m42 += tx * m12 + ty * m22 + tz * m32;
  m43 += tx * m13 + ty * m23 + tz * m33;
}

ZRESULT XMatrix4::InverseAffine(const XMatrix4& m) {
  // Tested before anything is written, which is what leaves this matrix unchanged on failure. The
  // tolerance absorbs rounding: an m44 of 1.0005 is accepted and treated as exactly 1.
  if (std::fabs(m.m44 - 1.0f) > 0.001f || std::fabs(m.m14) > 0.001f || std::fabs(m.m24) > 0.001f ||
      std::fabs(m.m34) > 0.001f) {
    return ZYM_E_INVALIDARG;
  }
  const XMatrix3 m3 = {m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33};
  XMatrix3 i3;
  i3.Inverse(m3);
  // Saved now because m may be this matrix, and writing m41 below would otherwise change the value
  // that m42 and m43 still need.
  const float tx = m.m41, ty = m.m42, tz = m.m43;

  m11 = i3.m11;
  m12 = i3.m12;
  m13 = i3.m13;
  m14 = 0.0f;
  m21 = i3.m21;
  m22 = i3.m22;
  m23 = i3.m23;
  m24 = 0.0f;
  m31 = i3.m31;
  m32 = i3.m32;
  m33 = i3.m33;
  m34 = 0.0f;
  // From p' = p * M3 + t follows p = p' * inverse3 - t * inverse3, so the new translation is the
  // negated second term. With a scale of 2 and tx = 6, m11 becomes 0.5 and m41 becomes -3: the
  // point 1 maps to 8, and 8 * 0.5 - 3 gives 1 again.
  m41 = -(tx * i3.m11 + ty * i3.m21 + tz * i3.m31);
  m42 = -(tx * i3.m12 + ty * i3.m22 + tz * i3.m32);
  m43 = -(tx * i3.m13 + ty * i3.m23 + tz * i3.m33);
  m44 = 1.0f;
  return ZYM_OK;
}

void XMatrix4::Adjoint(const XMatrix4& m) {
  // Read everything first: m may be this matrix.
  const float a11 = m.m11, a12 = m.m12, a13 = m.m13, a14 = m.m14;
  const float a21 = m.m21, a22 = m.m22, a23 = m.m23, a24 = m.m24;
  const float a31 = m.m31, a32 = m.m32, a33 = m.m33, a34 = m.m34;
  const float a41 = m.m41, a42 = m.m42, a43 = m.m43, a44 = m.m44;

  // Entry (i, j) of the adjugate is the cofactor (j, i) of m: the signed
  // determinant of m without row j and column i.
  m11 = Det3(a22, a23, a24, a32, a33, a34, a42, a43, a44);
  // This is the cofactor of a21: row 2 and column 1 are struck out, leaving rows 1, 3 and 4 with
  // columns 2 to 4. The sign is minus because 2 + 1 is odd; the other entries follow the same
  // pattern.
  m12 = -Det3(a12, a13, a14, a32, a33, a34, a42, a43, a44);
  m13 = Det3(a12, a13, a14, a22, a23, a24, a42, a43, a44);
  m14 = -Det3(a12, a13, a14, a22, a23, a24, a32, a33, a34);

  m21 = -Det3(a21, a23, a24, a31, a33, a34, a41, a43, a44);
  m22 = Det3(a11, a13, a14, a31, a33, a34, a41, a43, a44);
  m23 = -Det3(a11, a13, a14, a21, a23, a24, a41, a43, a44);
  m24 = Det3(a11, a13, a14, a21, a23, a24, a31, a33, a34);

  m31 = Det3(a21, a22, a24, a31, a32, a34, a41, a42, a44);
  m32 = -Det3(a11, a12, a14, a31, a32, a34, a41, a42, a44);
  m33 = Det3(a11, a12, a14, a21, a22, a24, a41, a42, a44);
  m34 = -Det3(a11, a12, a14, a21, a22, a24, a31, a32, a34);

  m41 = -Det3(a21, a22, a23, a31, a32, a33, a41, a42, a43);
  m42 = Det3(a11, a12, a13, a31, a32, a33, a41, a42, a43);
  m43 = -Det3(a11, a12, a13, a21, a22, a23, a41, a42, a43);
  m44 = Det3(a11, a12, a13, a21, a22, a23, a31, a32, a33);
}

float XMatrix4::det4x4() const {
  // The four signed minors are the same values that Adjoint writes to its first column (m11, m21,
  // m31, m41), so a sign or column changed in one place must change in the other.
  return m11 * Det3(m22, m23, m24, m32, m33, m34, m42, m43, m44) -
         m12 * Det3(m21, m23, m24, m31, m33, m34, m41, m43, m44) +
         m13 * Det3(m21, m22, m24, m31, m32, m34, m41, m42, m44) -
         m14 * Det3(m21, m22, m23, m31, m32, m33, m41, m42, m43);
}

ZRESULT XMatrix4::InverseFull(const XMatrix4& m) {
  // Must come before Adjoint, which overwrites the source when m is this matrix.
  const float det = m.det4x4();
  Adjoint(m);
  // The limit is absolute, not relative to the size of the entries. An affine matrix with a
  // uniform scale of 0.02 has a determinant of 0.000008 and is refused, while 0.03 gives 0.000027
  // and passes.
  if (std::fabs(det) < 1e-5f) return ZYM_E_FAIL;
  m11 /= det;
  m12 /= det;
  m13 /= det;
  m14 /= det;
  m21 /= det;
  m22 /= det;
  m23 /= det;
  m24 /= det;
  m31 /= det;
  m32 /= det;
  m33 /= det;
  m34 /= det;
  m41 /= det;
  m42 /= det;
  m43 /= det;
  m44 /= det;
  return ZYM_OK;
}
