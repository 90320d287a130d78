// The interpolation kernel of the sample-rate conversion: a low-pass
// windowed sinc (Kaiser window) tabulated once and read with linear
// interpolation between table points.
#pragma once

#include <cstdint>

class SincKernel {
 public:
  // Zero crossings of the kernel on each side of its centre.
  static constexpr uint32_t kZeroCrossings = 32;
  // Table points per zero crossing.
  static constexpr uint32_t kResolution = 512;
  // Cut-off as a fraction of the Nyquist frequency of the lower rate.
  static constexpr double kRolloff = 0.95;
  // Kaiser window shape.
  static constexpr double kBeta = 9.0;

  // The kernel at distance u >= 0 from its centre, u in samples of the
  // lower rate; 0 from kZeroCrossings on. Its integral over all u is 1.
  static double Weight(double u);

 private:
  static const double* Table();
};
