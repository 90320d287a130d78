// The main display: the size of its current mode, the modes it offers, and
// the mouse cursor shown on it.
#pragma once

#include "XBase/ZymBase.h"

struct PlatformDisplayMode {
  uint32_t width;
  uint32_t height;
  uint32_t refreshRate;  // hertz, 0 when unknown
};

class PlatformDisplay {
 public:
  // The width and height of the main display's current mode. Fails with
  // ZYM_E_FAIL when the window system cannot be reached; the outputs are
  // then left alone. Null outputs are ZYM_E_POINTER.
  static ZRESULT GetMainDisplaySize(uint32_t* width, uint32_t* height);

  // The modes of the main display, as the system lists them (largest first);
  // modes listed without a size are left out, and a display that lists no
  // usable mode answers its current mode alone. Writes at most `capacity`
  // modes to `modes` (which may be null when the capacity is 0) and the
  // number of modes the display has to `count`.
  static ZRESULT ListDisplayModes(PlatformDisplayMode* modes, uint32_t capacity, uint32_t* count);

  // Hides or shows the mouse cursor while it is over the application.
  static void HideCursor();
  static void ShowCursor();
  static bool IsCursorShown();
};
