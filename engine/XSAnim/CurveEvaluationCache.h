// Evaluation of one animation curve at a time: Hermite or weighted (Bezier)
// cubic segments between keys, the infinity types before the first and
// after the last key, and the polynomial root finder that solves a weighted
// segment's time cubic for its parameter. The prepared segment lives in
// static storage shared by every caller, so evaluation is not re-entrant
// and runs on the game thread only.
#pragma once

#include "XSAnim/AnimChannel.h"

// A polynomial for the root finder: coefficients lowest power first.
struct ag_polynomial {
  const float* m_pCoeffs;
  int m_nDegree;
};

class CurveEvaluationCache {
 public:
  // The highest degree PolyZeroes accepts.
  static constexpr int kMaxDegree = 8;

  // The channel's value at time t; 0 for a null channel or one without keys.
  static float EvaluateAt(AnimChannel* pChannel, float t);
  static float EngineAnimEvaluate(AnimChannel* pChannel, float t) { return EvaluateAt(pChannel, t); }
  // The value outside the key range, before the keys when bPre is set. The
  // channel must have keys.
  static float EvaluateInfinities(AnimChannel* pChannel, float t, bool bPre);
  // Binary search of the key times: true with the key's index when a key
  // lies at t, else false with the index of the first key later than t.
  static bool Find(AnimChannel* pChannel, float t, int* pIndex);
  // Prepare the segment with control points (x[i], y[i]) into the static
  // state. The weighted form may move points 1 and 2 and sets or clears the
  // channel's linear flag.
  static void EngineHermiteCreate(AnimChannel* pChannel, float* x, float* y);
  static void EngineBezierCreate(AnimChannel* pChannel, float* x, float* y);
  static float EngineBezierEvaluate(AnimChannel* pChannel, float t);
  static void CheckMonotonic(float* a, float* b);
  static void ConstrainInsideBounds(float* a, float* b);
  // Roots of the polynomial p (degree n, lowest power first) in the
  // interval from a to b, each end included when its flag is non-zero, in
  // ascending order into roots (room for n + 1 values). Returns their
  // number, or -1 when the polynomial is zero.
  static int PolyZeroes(const float* p, int n, float a, int aClosed, float b, int bClosed, float* roots);
  // One root of the polynomial in a bracketing interval.
  static float ag_zeroin(float a, float b, float tol, const ag_polynomial* pPoly);
  static float ag_zeroin2(float a, float b, float fa, float fb, float tol, const ag_polynomial* pPoly);
  // 2^-23: the smallest power of two whose sum with 1 exceeds 1 in single
  // precision; computed on first use.
  static float MachineTolerance();

  static bool bIsStep;
  static float fX1;
  static float fX4;
  // Hermite: cubic in (t - fX1), highest power first. Weighted: the time
  // polynomial in the parameter, lowest power first.
  static float fCoeff[4];
  // Weighted: the value polynomial in the parameter, lowest power first.
  static float fPolyY[4];
  static float fMachineTolerance;
};
