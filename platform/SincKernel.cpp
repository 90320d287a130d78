/*
 * Builds the Kaiser-windowed sinc table once, on the first lookup, and then answers each weight
 * query by blending two neighbouring entries, so that no sine, square root or Bessel series has to
 * be computed per filter tap.
 */
#include "platform/SincKernel.h"

#include <cmath>

namespace {

constexpr uint32_t kTableSize = SincKernel::kZeroCrossings * SincKernel::kResolution + 2;

// Modified Bessel function of the first kind, order 0, by its power series.
double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  double q = x * x / 4.0;
  for (int k = 1; k < 200; ++k) {
    term *= q / ((double)k * (double)k);
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

struct KernelTable {
  double m_values[kTableSize];
  KernelTable() {
    const double pi = 3.14159265358979323846;
    const double k = (double)SincKernel::kZeroCrossings;
    const double norm = BesselI0(SincKernel::kBeta);
    for (uint32_t i = 0; i < kTableSize; ++i) {
      double u = (double)i / SincKernel::kResolution;
      // Past the span 1 - z * z turns negative, so the square root must not be reached. Entry
      // 16384 is the 0 that the last interpolation blends towards.
      if (u >= k) {
        m_values[i] = 0.0;
        continue;
      }
      double x = SincKernel::kRolloff * u;
      double sinc = x == 0.0 ? 1.0 : std::sin(pi * x) / (pi * x);
      double z = u / k;
      double window = BesselI0(SincKernel::kBeta * std::sqrt(1.0 - z * z)) / norm;
      m_values[i] = SincKernel::kRolloff * sinc * window;
    }
  }
};

}  // namespace

const double* SincKernel::Table() {
  static const KernelTable s_table;
  return s_table.m_values;
}

double SincKernel::Weight(double u) {
  double p = u * kResolution;
  // The negated test also sends NaN to 0; the upper bound keeps i + 1 at 16384 or below, inside
  // the table.
  if (!(p >= 0.0) || p >= (double)(kZeroCrossings * kResolution)) return 0.0;
  uint32_t i = (uint32_t)p;
  double a = p - (double)i;
  const double* t = Table();
  return t[i] + (t[i + 1] - t[i]) * a;
}
