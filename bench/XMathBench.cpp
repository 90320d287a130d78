// Speed of the math unit's per-frame work: matrix products and inverses,
// fast sine/cosine and the table-seeded inverse square root.
#include <benchmark/benchmark.h>
#include <cmath>

#include "XMath/FastTrig.h"
#include "XMath/InvSqrt.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"

namespace {

// k changes only the first element, so 0.01 and 0.02 give two different operands. Every fourth
// value is 0, 0, 0, 1, the affine form.
XMatrix4 SampleMatrix4(float k) {
  return {1.0f + k, 0.2f, -0.3f, 0.0f, 0.1f, 0.9f, 0.4f, 0.0f, -0.2f, 0.3f, 1.1f, 0.0f, 5.0f, -2.0f, 7.0f, 1.0f};
}

void BM_XMatrix4Multiply(benchmark::State& state) {
  XMatrix4 a = SampleMatrix4(0.01f), b = SampleMatrix4(0.02f), r;
  for (auto _ : state) {
    // Handing out the address makes the compiler assume a may have changed, so the product cannot
    // be moved out of the loop.
    benchmark::DoNotOptimize(&a);
    r.Multiply(a, b);
    benchmark::DoNotOptimize(&r);
  }
}
BENCHMARK(BM_XMatrix4Multiply);

void BM_XMatrix43Multiply(benchmark::State& state) {
  XMatrix43 a, b, r;
  // Converted before the loop, so only the product is timed.
  a.SetFromMatrix(SampleMatrix4(0.01f));
  b.SetFromMatrix(SampleMatrix4(0.02f));
  for (auto _ : state) {
    benchmark::DoNotOptimize(&a);
    r.Multiply(a, b);
    benchmark::DoNotOptimize(&r);
  }
}
BENCHMARK(BM_XMatrix43Multiply);

void BM_XMatrix4InverseFull(benchmark::State& state) {
  XMatrix4 a = SampleMatrix4(0.01f), r;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&a);
    benchmark::DoNotOptimize(r.InverseFull(a));
  }
}
BENCHMARK(BM_XMatrix4InverseFull);

void BM_FastTrigSinCos0(benchmark::State& state) {
  // The angle climbs from -3 in steps of 0.001 and wraps just past 3, about 6000 values, all
  // within ±pi.
  float angle = -3.0f, s, c, sum = 0.0f;
  for (auto _ : state) {
    FastTrig::SinCos0(angle, s, c);
    sum += s + c;
    angle = angle > 3.0f ? -3.0f : angle + 0.001f;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FastTrigSinCos0);

// The library functions the fast ones stand in for, for comparison.
void BM_LibrarySinCos(benchmark::State& state) {
  // The same sweep as BM_FastTrigSinCos0, so the two times compare directly.
  float angle = -3.0f, sum = 0.0f;
  for (auto _ : state) {
    sum += std::sin(angle) + std::cos(angle);
    angle = angle > 3.0f ? -3.0f : angle + 0.001f;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_LibrarySinCos);

void BM_InvSqrt(benchmark::State& state) {
  // Set up before the first invSqrt and cleaned up after the last, both outside the timed loop.
  InvSqrtInit();
  float x = 0.5f, sum = 0.0f;
  for (auto _ : state) {
    sum += invSqrt(x);
    // Runs through about 2700 inputs from 0.5 to just over 1000, never reaching zero.
    x = x > 1000.0f ? 0.5f : x + 0.37f;
  }
  benchmark::DoNotOptimize(sum);
  InvSqrtCleanup();
}
BENCHMARK(BM_InvSqrt);

}  // namespace
