// A rectangle of the text data's layouts: four floats in the order top,
// left, width, height. Its text form gives left first.
#pragma once

struct Rect {
  float top;
  float left;
  float width;
  float height;
};
static_assert(sizeof(Rect) == 16, "Rect holds four floats");
