// One event of the window system as the engine's window and input devices
// take it: window changes, keys as Mac virtual key codes with the Carbon
// modifier word, and the mouse with Carbon's button numbers.
#pragma once

#include <cstdint>

enum class PlatformEventType : uint32_t {
  None = 0,
  Quit,             // the system asks the application to quit
  WindowClose,      // the window's close box was clicked
  WindowResized,    // width, height, drawableWidth, drawableHeight
  WindowMinimized,  // the window went into the dock or task bar
  WindowRestored,   // the window came back from it
  FocusGained,
  FocusLost,
  KeyDown,           // keyCode, modifiers
  KeyRepeat,         // keyCode, modifiers: the system's repeat of a held key
  KeyUp,             // keyCode, modifiers
  ModifiersChanged,  // modifiers: a modifier key went down or up
  MouseDown,         // button, x, y
  MouseUp,           // button, x, y
  MouseMoved,        // x, y, dx, dy: no button held
  MouseDragged,      // x, y, dx, dy: a button held
  MouseWheel,        // wheelAxis, wheelDelta, x, y
};

// Carbon's mouse button numbers.
enum : uint32_t {
  kPlatformMouseButtonPrimary = 1,
  kPlatformMouseButtonSecondary = 2,
  kPlatformMouseButtonTertiary = 3,
};

// Mouse wheel axes.
enum : uint32_t {
  kPlatformWheelAxisY = 0,  // positive: away from the user (scroll up)
  kPlatformWheelAxisX = 1,  // positive: to the right
};

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::None;
  uint32_t keyCode = 0;    // Mac virtual key code
  uint32_t modifiers = 0;  // Carbon modifier word after the event (keys only)
  uint32_t button = 0;     // 1 primary (left), 2 secondary (right), 3 tertiary (middle), 4...
  float x = 0;             // mouse position in window coordinates
  float y = 0;
  float dx = 0;  // mouse movement since the last one
  float dy = 0;
  uint32_t wheelAxis = 0;
  int32_t wheelDelta = 0;
  uint32_t width = 0;  // window size in window units
  uint32_t height = 0;
  uint32_t drawableWidth = 0;  // drawable size in pixels
  uint32_t drawableHeight = 0;
};
