// FE::CallbackEnum: the event slots of a front-end window, each holding the
// callback its event queues.
#pragma once

#include <cstdint>

namespace FE {

enum CallbackEnum : uint32_t {
  CursorOver = 0,
  CursorOut = 1,
  Select = 2,
  Up = 3,
  Down = 4,
  Left = 5,
  Right = 6,
  Square = 7,
  Circle = 8,
  Triangle = 9,
  Cross = 10,
  Start = 11,
  L = 12,
  R = 13,
  LMB = 14,
  RMB = 15,
  MouseWheelUp = 16,
  MouseWheelDown = 17,
  MouseMoved = 18,
  MouseDragged = 19,
  kNumCallbacks = 20,
};

}  // namespace FE
