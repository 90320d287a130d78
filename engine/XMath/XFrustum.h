// Viewing volume of a camera. Left, Right, Top and Bottom are extents at unit
// distance from the eye (Top maps to -1 in normalised y, Bottom to +1); Front
// and Back are the near and far distances; Parallel selects an orthographic
// projection.
#pragma once

struct XFrustum {
  float Left, Right, Top, Bottom, Front, Back;
  bool Parallel;

  // Left -1, Right 1, Top -1, Bottom 1, Front 0.1, Back 1000, perspective.
  static const XFrustum Default;

  // True when |Left + Right| < 0.01 and |Top + Bottom| < 0.01.
  bool IsSymmetric() const;
};
static_assert(sizeof(XFrustum) == 28, "XFrustum holds six floats and a flag");
