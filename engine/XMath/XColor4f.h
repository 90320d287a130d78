// Float colour: red, green, blue and alpha, nominally 0 to 1.
#pragma once

struct XColor4f {
  float r, g, b, a;
};
static_assert(sizeof(XColor4f) == 16, "XColor4f holds four floats");
