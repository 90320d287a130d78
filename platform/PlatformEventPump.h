// Takes the window system's pending events one at a time, as the engine's
// event pump does after every buffer swap, and turns them into
// PlatformEvents. Keys that have no Mac key code and events the engine has no
// use for (text input, touch, controllers...) are passed over. Modifier keys
// come out as modifier changes, reported only when the modifier word changes.
// Game thread only; the window system must be up (a window open).
#pragma once

#include <cstdint>

#include "platform/PlatformEvent.h"

union SDL_Event;

class PlatformEventPump {
 public:
  // The next pending event; false when none is pending (it never waits).
  bool Poll(PlatformEvent* event);

  // The modifier word of the last modifier change reported.
  uint32_t GetModifiers() const { return m_uModifiers; }

 private:
  // Turns one SDL event into up to two events; returns how many.
  unsigned Translate(const SDL_Event& in, PlatformEvent out[2]);

  uint32_t m_uModifiers = 0;
  PlatformEvent m_Pending;
  bool m_bHasPending = false;
};
