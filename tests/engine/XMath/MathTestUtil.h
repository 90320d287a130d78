// Shared helpers of the math unit's tests: float bit access, a fixed-seed
// number generator and a double-precision 4x4 reference written
// independently of the code under test (plain triple-loop products and
// Gauss-Jordan elimination with partial pivoting).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "XMath/XMatrix3.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"

namespace xmath_test {

inline uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof(u));
  return u;
}

inline float FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof(f));
  return f;
}

// xorshift64*: the same sequence on every platform.
class TestRandom {
 public:
  explicit TestRandom(uint64_t seed) : m_state(seed ? seed : 1) {}
  uint64_t Next() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [lo, hi), rounded to float.
  float Uniform(float lo, float hi) {
    const double u = (double)(Next() >> 11) / 9007199254740992.0;
    return (float)(lo + (hi - (double)lo) * u);
  }

 private:
  uint64_t m_state;
};

using DMat = std::array<std::array<double, 4>, 4>;

inline DMat DIdentity() {
  DMat r{};
  for (int i = 0; i < 4; ++i) r[i][i] = 1.0;
  return r;
}

// Entry (row, column) of each float matrix type as a 4x4 matrix; the 3x3
// and 4x3 forms are widened with a fourth column (0, 0, 0, 1).
inline DMat ToD(const XMatrix4& m) {
  const float* p = &m.m11;
  DMat r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = p[i * 4 + j];
  return r;
}

inline DMat ToD(const XMatrix3& m) {
  const float e[3][3] = {{m.m11, m.m12, m.m13}, {m.m21, m.m22, m.m23}, {m.m31, m.m32, m.m33}};
  DMat r = DIdentity();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = e[i][j];
  return r;
}

inline DMat ToD(const XMatrix43& m) {
  DMat r = ToD(static_cast<const XMatrix3&>(m));
  r[3][0] = m.m41;
  r[3][1] = m.m42;
  r[3][2] = m.m43;
  return r;
}

inline DMat DMul(const DMat& a, const DMat& b) {
  DMat r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a[i][k] * b[k][j];
      r[i][j] = s;
    }
  return r;
}

// Sum of |a_ik * b_kj| per entry: the scale of the rounding error of a float
// product entry.
inline DMat DMulAbs(const DMat& a, const DMat& b) {
  DMat r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += std::fabs(a[i][k] * b[k][j]);
      r[i][j] = s;
    }
  return r;
}

// Gauss-Jordan inverse with partial pivoting; false when singular.
inline bool DInverse(DMat a, DMat& inv) {
  inv = DIdentity();
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (a[pivot][c] == 0.0) return false;
    std::swap(a[c], a[pivot]);
    std::swap(inv[c], inv[pivot]);
    const double p = a[c][c];
    for (int j = 0; j < 4; ++j) {
      a[c][j] /= p;
      inv[c][j] /= p;
    }
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (int j = 0; j < 4; ++j) {
        a[r][j] -= f * a[c][j];
        inv[r][j] -= f * inv[c][j];
      }
    }
  }
  return true;
}

// Determinant by elimination with partial pivoting.
inline double DDet(DMat a) {
  double det = 1.0;
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (a[pivot][c] == 0.0) return 0.0;
    if (pivot != c) {
      std::swap(a[c], a[pivot]);
      det = -det;
    }
    det *= a[c][c];
    for (int r = c + 1; r < 4; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int j = c; j < 4; ++j) a[r][j] -= f * a[c][j];
    }
  }
  return det;
}

inline double DMaxAbsDiff(const DMat& a, const DMat& b) {
  double m = 0.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m = std::fmax(m, std::fabs(a[i][j] - b[i][j]));
  return m;
}

// Largest absolute row sum.
inline double DNormInf(const DMat& m) {
  double n = 0.0;
  for (const auto& row : m)
    n = std::fmax(n, std::fabs(row[0]) + std::fabs(row[1]) + std::fabs(row[2]) + std::fabs(row[3]));
  return n;
}

// Rounding-error scales of a float inverse computed from float data: the
// condition number times float precision (2^-24), with a factor 16 for the
// operation count. The entries of the inverse may be off by the condition
// number times the inverse's size, the product m * inverse by the condition
// number.
inline double InverseEntryTolerance(const DMat& m, const DMat& inv) {
  return 16.0 * DNormInf(m) * DNormInf(inv) * DNormInf(inv) * 5.960464477539063e-8;
}
inline double InverseResidualTolerance(const DMat& m, const DMat& inv) {
  return 16.0 * DNormInf(m) * DNormInf(inv) * 5.960464477539063e-8;
}

// A matrix with entries in [-2, 2) plus 3 on the diagonal: well conditioned,
// so float inverses stay close to the exact ones.
inline XMatrix4 RandomMatrix4(TestRandom& rng) {
  XMatrix4 m;
  float* p = &m.m11;
  for (int i = 0; i < 16; ++i) p[i] = rng.Uniform(-2.0f, 2.0f) + (i % 5 == 0 ? 3.0f : 0.0f);
  return m;
}

inline XMatrix3 RandomMatrix3(TestRandom& rng) {
  const XMatrix4 m = RandomMatrix4(rng);
  return {m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33};
}

inline XMatrix43 RandomMatrix43(TestRandom& rng) {
  const XMatrix4 m = RandomMatrix4(rng);
  return {{m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33},
          rng.Uniform(-50.0f, 50.0f),
          rng.Uniform(-50.0f, 50.0f),
          rng.Uniform(-50.0f, 50.0f)};
}

inline bool SameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

}  // namespace xmath_test
