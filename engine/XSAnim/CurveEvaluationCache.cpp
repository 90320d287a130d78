/*
 * Evaluates a curve by one of three routes: a key value read directly, a time outside the keys
 * extended or folded back into them, or a cubic built from the two keys around the time. A
 * weighted segment becomes two cubics in one parameter: the root finder inverts the time cubic,
 * and the value cubic is read at that parameter. Preparing and evaluating a segment must follow
 * each other directly, since the next segment overwrites the shared coefficients. The root finder
 * recurses on derivatives, so that the pieces it searches are monotone.
 */
#include "XSAnim/CurveEvaluationCache.h"

#include <cmath>

#include "XBase/ZymBase.h"

bool CurveEvaluationCache::bIsStep = false;
float CurveEvaluationCache::fX1 = 0.0f;
float CurveEvaluationCache::fX4 = 0.0f;
float CurveEvaluationCache::fCoeff[4] = {};
float CurveEvaluationCache::fPolyY[4] = {};
float CurveEvaluationCache::fMachineTolerance = 0.0f;

namespace {

constexpr float kOneThird = 0.33333334f;
// The slope used for a vertical tangent.
constexpr float kVerticalSlope = 5729578.0f;
// Brent's method converges long before this; the bound keeps a degenerate
// bracket from spinning.
constexpr int kMaxZeroinSteps = 100;

float Horner(const ag_polynomial* pPoly, float x) {
  float v = pPoly->m_pCoeffs[pPoly->m_nDegree];
  for (int i = pPoly->m_nDegree - 1; i >= 0; --i) v = v * x + pPoly->m_pCoeffs[i];
  return v;
}

bool OppositeSigns(float a, float b) { return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f); }

}  // namespace

float CurveEvaluationCache::MachineTolerance() {
  if (fMachineTolerance == 0.0f) {
    // Volatile forces each sum to be rounded to single precision; wider registers would let the
    // loop run on. It stops at 2^-24, the first value lost when added to 1, hence the doubling
    // afterwards.
    volatile float tolerance = 1.0f;
    volatile float sum = 1.0f + tolerance;
    while (sum > 1.0f) {
      tolerance = tolerance * 0.5f;
      sum = 1.0f + tolerance;
    }
    fMachineTolerance = tolerance * 2.0f;
  }
  return fMachineTolerance;
}

// With key times 0, 1, 2 and t = 1.5 the search ends with lo = 2, the upper key of the segment. A
// NaN t fails both comparisons at every step and ends at index 0.
bool CurveEvaluationCache::Find(AnimChannel* pChannel, float t, int* pIndex) {
  const std::vector<AnimKey>& keys = pChannel->m_keys;
  int lo = 0;
  int hi = (int)keys.size() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    float time = keys[mid].m_time.ToFloat();
    if (time <= t && t <= time) {
      *pIndex = mid;
      return true;
    }
    if (time <= t)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  *pIndex = lo;
  return false;
}

float CurveEvaluationCache::EvaluateAt(AnimChannel* pChannel, float t) {
  if (!pChannel || pChannel->m_keys.empty()) return 0.0f;
  const std::vector<AnimKey>& keys = pChannel->m_keys;
  // Tested before the static flag, so a static curve still follows its infinity types outside its
  // keys.
  if (pChannel->m_ePreInfinity != kInfinityConstant && t < keys.front().m_time.ToFloat())
    return EvaluateInfinities(pChannel, t, true);
  if (pChannel->m_ePostInfinity != kInfinityConstant && t > keys.back().m_time.ToFloat())
    return EvaluateInfinities(pChannel, t, false);
  if (pChannel->m_bStatic) return keys.front().m_value.ToFloat();
  int index = 0;
  if (Find(pChannel, t, &index)) return keys[index].m_value.ToFloat();
  // Before the first and after the last key the end values hold.
  if (index == 0) return keys.front().m_value.ToFloat();
  if (index == (int)keys.size()) return keys.back().m_value.ToFloat();

  const AnimKey& k1 = keys[index - 1];
  const AnimKey& k2 = keys[index];
  // A zero outgoing tangent marks a stepped key, whose value holds until the next key.
  bIsStep = k1.m_outTangentX.ToFloat() == 0.0f && k1.m_outTangentY.ToFloat() == 0.0f;
  if (bIsStep) return k1.m_value.ToFloat();

  float x[4], y[4];
  x[0] = k1.m_time.ToFloat();
  y[0] = k1.m_value.ToFloat();
  x[3] = k2.m_time.ToFloat();
  y[3] = k2.m_value.ToFloat();
  // A cubic Bezier's end derivative is three times the offset to its inner control point, so a
  // third of each stored tangent gives that point.
  x[1] = x[0] + k1.m_outTangentX.ToFloat() * kOneThird;
  y[1] = y[0] + k1.m_outTangentY.ToFloat() * kOneThird;
  x[2] = x[3] - k2.m_inTangentX.ToFloat() * kOneThird;
  y[2] = y[3] - k2.m_inTangentY.ToFloat() * kOneThird;
  if (pChannel->m_bWeighted) {
    EngineBezierCreate(pChannel, x, y);
    return EngineBezierEvaluate(pChannel, t);
  }
  EngineHermiteCreate(pChannel, x, y);
  float d = t - fX1;
  return ((fCoeff[0] * d + fCoeff[1]) * d + fCoeff[2]) * d + fCoeff[3];
}

// Folds t into the key range and evaluates again there. For keys at 0 and 2 and t = 4.5, x is
// 1.25, so f = 0.5 and cycles = 2; cycle and oscillate both read time 0.5, the latter because an
// even count runs forwards. In the first cycle past the end, oscillate runs backwards from the
// last key.
float CurveEvaluationCache::EvaluateInfinities(AnimChannel* pChannel, float t, bool bPre) {
  const std::vector<AnimKey>& keys = pChannel->m_keys;
  ZYM_ASSERT(!keys.empty());
  const AnimKey& firstKey = keys.front();
  const AnimKey& lastKey = keys.back();
  float first = firstKey.m_time.ToFloat();
  float last = lastKey.m_time.ToFloat();
  float range = last - first;
  // A single key has no range to divide by or repeat.
  if (range == 0.0f) return firstKey.m_value.ToFloat();

  float x = t > last ? (t - last) / range : (t - first) / range;
  float whole = 0.0f;
  float fraction = std::modf(x, &whole);
  float f = range * std::fabs(fraction);
  // Counted in float: far outside the keys the count only needs its parity
  // and its size, never an exact integer.
  float cycles = std::fabs(whole) + 1.0f;
  bool odd = std::fmod(cycles, 2.0f) != 0.0f;

  uint32_t type = bPre ? pChannel->m_ePreInfinity : pChannel->m_ePostInfinity;
  float at;
  switch (type) {
    case kInfinityOscillate:
      if (bPre)
        at = odd ? first + f : last - f;
      else
        at = odd ? last - f : first + f;
      break;
    case kInfinityCycle:
    case kInfinityCycleRelative:
      at = bPre ? last - f : first + f;
      break;
    case kInfinityLinear:
      if (bPre) {
        float tx = firstKey.m_inTangentX.ToFloat();
        if (tx == 0.0f) return firstKey.m_value.ToFloat();
        return firstKey.m_value.ToFloat() - firstKey.m_inTangentY.ToFloat() * (first - t) / tx;
      } else {
        float tx = lastKey.m_outTangentX.ToFloat();
        if (tx == 0.0f) return lastKey.m_value.ToFloat();
        return lastKey.m_value.ToFloat() + lastKey.m_outTangentY.ToFloat() * (t - last) / tx;
      }
    default:
      // Constant, and the types outside the enumeration: the end values
      // hold, so that no stored type can send evaluation round in circles.
      return bPre ? firstKey.m_value.ToFloat() : lastKey.m_value.ToFloat();
  }
  float v = EngineAnimEvaluate(pChannel, at);
  if (type == kInfinityCycleRelative) {
    // Each cycle adds the curve's net rise: values 0 to 10 with cycles = 2 shift the result by 20.
    float offset = (lastKey.m_value.ToFloat() - firstKey.m_value.ToFloat()) * cycles;
    return bPre ? v - offset : v + offset;
  }
  return v;
}

// Only the slopes of the inner points matter here, not their distances. The coefficients make the
// cubic pass through both keys with slopes m1 and m2; for dx = 2, dy = 4 and both slopes 2, the
// two highest vanish and a straight line remains.
void CurveEvaluationCache::EngineHermiteCreate(AnimChannel*, float* x, float* y) {
  fX1 = x[0];
  float dx = x[3] - x[0];
  float dy = y[3] - y[0];
  float m1 = x[1] == x[0] ? kVerticalSlope : (y[1] - y[0]) / (x[1] - x[0]);
  float m2 = x[3] == x[2] ? kVerticalSlope : (y[3] - y[2]) / (x[3] - x[2]);
  float length = 1.0f / (dx * dx);
  fCoeff[0] = (dx * m1 + dx * m2 - dy - dy) * length / dx;
  fCoeff[1] = (dy + dy + dy - dx * m1 - dx * m1 - dx * m2) * length;
  fCoeff[2] = m1;
  fCoeff[3] = y[0];
}

void CurveEvaluationCache::EngineBezierCreate(AnimChannel* pChannel, float* x, float* y) {
  MachineTolerance();
  float range = x[3] - x[0];
  if (range == 0.0f) return;
  // Abscissae are scaled so that the segment runs from 0 to 1, the interval on which the root
  // finder later solves for the parameter.
  float a = (x[1] - x[0]) / range;
  float b = (x[2] - x[0]) / range;
  pChannel->m_bLinear = a == 0.33333334f && b == 0.6666667f;
  float a1 = a < 0.0f ? 0.0f : a;
  float b1 = b > 1.0f ? 1.0f : b;
  if (a1 > 1.0f || b1 < -1.0f) CheckMonotonic(&a1, &b1);
  if (a1 != a) {
    x[1] = range * a1 + x[0];
    // The value offset shrinks in the same ratio as the time offset, so the tangent keeps its
    // slope when its point moves.
    if (a != 0.0f) y[1] = y[0] + (y[1] - y[0]) * a1 / a;
  }
  if (b1 != b) {
    x[2] = range * b1 + x[0];
    if (b != 1.0f) y[2] = y[3] - (y[3] - y[2]) * (1.0f - b1) / (1.0f - b);
  }
  fX1 = x[0];
  fX4 = x[3];
  // Bezier control abscissae 0, a1, b1, 1 turned into power form. With a1 = 1/3 and b1 = 2/3 the
  // square and cubic terms vanish and time equals the parameter.
  float t1 = (b1 - a1) - a1;
  fCoeff[3] = ((1.0f - b1) - (b1 - a1)) - t1;
  fCoeff[2] = 3.0f * t1;
  fCoeff[1] = 3.0f * a1;
  fCoeff[0] = 0.0f;
  float d0 = y[1] - y[0];
  float d1 = (y[2] - y[1]) - d0;
  float d2 = ((y[3] - y[2]) - (y[2] - y[1])) - d1;
  fPolyY[0] = y[0];
  fPolyY[1] = 3.0f * d0;
  fPolyY[2] = 3.0f * d1;
  fPolyY[3] = d2;
}

// Works with b as the second handle's length measured back from the segment's end, and restores it
// on return. The expression is the discriminant of the time cubic's derivative: when positive,
// time can turn back and one time could have several parameters.
void CurveEvaluationCache::CheckMonotonic(float* a, float* b) {
  float tolerance = MachineTolerance();
  *b = 1.0f - *b;
  if (*a < 0.0f) *a = 0.0f;
  if (*b < 0.0f) *b = 0.0f;
  if ((*a > 1.0f || *b > 1.0f) && *a * (*a - 2.0f + *b) + *b * (*b - 2.0f) + 1.0f + tolerance > 0.0f)
    ConstrainInsideBounds(a, b);
  *b = 1.0f - *b;
}

void CurveEvaluationCache::ConstrainInsideBounds(float* a, float* b) {
  float tolerance = MachineTolerance();
  // The limit curve reaches no further than a = 4/3, where b = 1/3; beyond it the square root
  // below would have a negative argument.
  if (*a + tolerance >= 1.3333334f) {
    *a = 1.3333334f - tolerance;
    *b = kOneThird - tolerance;
    return;
  }
  // Solves the limit curve for b with a held fixed. For a = 1.2 the allowed range is about 0.054
  // to 0.746, so b = 0.9 is pulled down to 0.746.
  float c = *a - 2.0f;
  float r = std::sqrt(c * c - 4.0f * (*a - 1.0f) * (*a - 1.0f));
  float upper = (r - c) / 2.0f;
  float lower = (-c - r) / 2.0f;
  if (*b + tolerance > upper)
    *b = upper - tolerance;
  else if (*b < lower + tolerance)
    *b = lower + tolerance;
}

float CurveEvaluationCache::EngineBezierEvaluate(AnimChannel*, float t) {
  float u;
  if (t == fX1)
    u = 0.0f;
  else if (t == fX4)
    u = 1.0f;
  else
    u = (t - fX1) / (fX4 - fX1);
  // Moving u into the constant term makes the roots the parameters at which the time cubic equals
  // u.
  float p[4] = {fCoeff[0] - u, fCoeff[1], fCoeff[2], fCoeff[3]};
  float roots[4];
  // Any count other than one falls back to parameter 0, the segment's start value.
  float s = PolyZeroes(p, 3, 0.0f, 1, 1.0f, 1, roots) == 1 ? roots[0] : 0.0f;
  return ((fPolyY[3] * s + fPolyY[2]) * s + fPolyY[1]) * s + fPolyY[0];
}

int CurveEvaluationCache::PolyZeroes(const float* p, int n, float a, int aClosed, float b, int bClosed, float* roots) {
  ZYM_ASSERT(n >= 0 && n <= kMaxDegree);
  float tolerance = MachineTolerance();
  float sum = 0.0f;
  for (int i = 0; i <= n; ++i) sum += std::fabs(p[i]);
  float e = (std::fabs(a) + std::fabs(b)) * (float)(n + 1) * tolerance;
  // Not(sum > e) also catches a NaN coefficient.
  if (!(sum > e)) return -1;

  float q[kMaxDegree + 1];
  // Scaling the absolute sum to 1 lets one threshold e serve coefficients of any size. Negligible
  // leading terms are then dropped, so a nearly straight time cubic is solved as a line.
  for (int i = 0; i <= n; ++i) q[i] = p[i] / sum;
  while (n > 0 && std::fabs(q[n]) < e) --n;
  if (n == 0) return 0;
  if (n == 1) {
    float r = -q[0] / q[1];
    // A closed end accepts a root up to e outside and clamps it to the end; an open end refuses
    // one within e of it.
    if ((aClosed ? r + e : r - e) > a && (bClosed ? r - e : r + e) < b) {
      if (aClosed && r < a)
        r = a;
      else if (bClosed && r > b)
        r = b;
      roots[0] = r;
      return 1;
    }
    return 0;
  }

  float d[kMaxDegree];
  for (int i = 1; i <= n; ++i) d[i - 1] = (float)i * q[i];
  float turns[kMaxDegree + 1];
  // Turning points split the interval into monotone pieces, each with at most one crossing. The
  // ends are left open because the loop below visits them itself.
  int turnCount = PolyZeroes(d, n - 1, a, 0, b, 0, turns);
  if (turnCount < 0) return 0;

  const ag_polynomial poly = {q, n};
  int count = 0;
  float previousX = a;
  float previousV = Horner(&poly, a);
  bool marked = false;
  if (std::fabs(previousV) <= e && aClosed) {
    roots[count++] = a;
    marked = true;
  }
  for (int i = 0; i <= turnCount; ++i) {
    bool atEnd = i == turnCount;
    float x = atEnd ? b : turns[i];
    float v = Horner(&poly, x);
    // A monotone piece that starts on a recorded root cannot cross zero again, so its sign test is
    // skipped.
    if (marked) {
      marked = false;
    } else if (std::fabs(v) < e) {
      if (!atEnd || bClosed) roots[count++] = x;
      marked = true;
    } else if (OppositeSigns(previousV, v)) {
      float r = ag_zeroin(previousX, x, 0.0f, &poly);
      if (count > 0 && r >= roots[count - 1] && r - roots[count - 1] < e)
        roots[count - 1] = (roots[count - 1] + r) / 2.0f;
      else
        roots[count++] = r;
    }
    previousX = x;
    previousV = v;
  }
  return count;
}

float CurveEvaluationCache::ag_zeroin(float a, float b, float tol, const ag_polynomial* pPoly) {
  float tolerance = MachineTolerance();
  float fa = Horner(pPoly, a);
  if (std::fabs(fa) < tolerance) return a;
  float fb = Horner(pPoly, b);
  if (std::fabs(fb) < tolerance) return b;
  return ag_zeroin2(a, b, fa, fb, tol, pPoly);
}

// Brent's method: b is the best estimate, a the previous one, and c keeps the root bracketed with
// b. The values at the two starting ends must differ in sign.
float CurveEvaluationCache::ag_zeroin2(float a, float b, float fa, float fb, float tol, const ag_polynomial* pPoly) {
  float eps = MachineTolerance();
  float c = a, fc = fa;
  float d = b - a, e = d;
  for (int step = 0; step < kMaxZeroinSteps; ++step) {
    if ((fb > 0.0f && fc > 0.0f) || (fb < 0.0f && fc < 0.0f)) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    // Keeps the smaller residual at b, the point that is returned.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    float tol1 = 2.0f * eps * std::fabs(b) + 0.5f * tol;
    float xm = 0.5f * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0.0f) return b;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      // Inverse quadratic interpolation, or the secant step when only two
      // points are distinct.
      float s = fb / fa;
      float p, q;
      if (a == c) {
        p = 2.0f * xm * s;
        q = 1.0f - s;
      } else {
        float qa = fa / fc;
        float r = fb / fc;
        p = s * (2.0f * xm * qa * (qa - r) - (b - a) * (r - 1.0f));
        q = (qa - 1.0f) * (r - 1.0f) * (s - 1.0f);
      }
      if (p > 0.0f) q = -q;
      p = std::fabs(p);
      float min1 = 3.0f * xm * q - std::fabs(tol1 * q);
      float min2 = std::fabs(e * q);
      // The interpolated step is taken only if it stays within about three quarters of the way to
      // c and is under half the step before last; otherwise the bracket is bisected.
      if (2.0f * p < (min1 < min2 ? min1 : min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    // Moves by at least tol1, so that tiny steps cannot stall the search.
    b += std::fabs(d) > tol1 ? d : (xm > 0.0f ? tol1 : -tol1);
    fb = Horner(pPoly, b);
  }
  return b;
}
