// Four-float rotation value (x, y, z, w) as stored by the scene graph's
// quaternion transform node. The engine does no quaternion arithmetic.
#pragma once

struct XQuat {
  float x, y, z, w;

  // x 0, y 0, z 1, w 0: the start value of a quaternion transform node. The
  // 1 stands in the third component, not in w.
  static const XQuat Identity;

  // Assignment (the implicit one) copies the four components.
};
static_assert(sizeof(XQuat) == 16, "XQuat holds four floats");
