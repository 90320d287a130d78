// Bounding sphere: centre (x, y, z) and Radius. A negative radius means
// empty.
#pragma once

struct XBoundBox;
struct XMatrix43;

struct XBoundSphere {
  float x, y, z;
  float Radius;

  static const XBoundSphere Zero;   // centre 0, radius 0
  static const XBoundSphere Empty;  // centre 0, radius -1
  static const XBoundSphere Huge;   // centre 0, radius 1e38

  // The sphere round the box: centre (min + max) / 2, radius half the
  // diagonal. An empty box (min_x > max_x) gives radius -1 and leaves the
  // centre as it was.
  void MakeFrom(const XBoundBox& box);
  // The smallest sphere round two spheres; an empty one yields the other.
  // Either argument may be this sphere.
  void MakeFrom(const XBoundSphere& a, const XBoundSphere& b);
  // The sphere s transformed by m: centre s.c * m3 + t, radius scaled by the
  // largest length of m's three 3x3 rows unless that length squared lies
  // within 0.01 of 1. s may be this sphere.
  void Transform(const XMatrix43& m, const XBoundSphere& s);
};
static_assert(sizeof(XBoundSphere) == 16, "XBoundSphere holds four floats");
