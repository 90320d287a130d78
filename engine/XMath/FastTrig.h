// Fast sine, cosine and arc cosine for per-frame and per-particle work:
// angles are quantised to 65536 steps per turn and evaluated by short
// polynomials, without tables or library trigonometry.
#pragma once

class FastTrig {
 public:
  // Sine and cosine of an angle in radians (meant for -pi to pi; larger
  // angles wrap every 65536 steps). The cosine is stored first, then the
  // sine, so if both references name the same float it ends up holding the
  // sine. Angles too large for a 32-bit step count and NaN give the values
  // of step 0 (angle -pi).
  static void SinCos0(float angle, float& s, float& c);
  // Arc cosine of x in [0, 1] by a cubic times sqrt(1 - x) (error below
  // 7e-5). No reflection: negative x is outside its range.
  static float InvCos0(float x);
};
