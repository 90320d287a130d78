/*
 * Drains SDL's event queue and rewrites each event in the engine's terms. Poll pulls SDL events
 * until Translate makes something of one, so a caller sees only events the engine understands.
 * Translate may yield two events for one SDL event; the second waits in a one-place slot for the
 * next Poll. The last reported modifier word also persists between calls and decides whether a
 * modifier key produces an event.
 */
#include "platform/PlatformEventPump.h"

#include <SDL2/SDL.h>

#include "platform/PlatformKeys.h"

namespace {

// SDL numbers the middle button 2 and the right one 3, the reverse of Carbon, so passing the
// number through would swap them.
uint32_t CarbonButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kPlatformMouseButtonPrimary;
    case SDL_BUTTON_RIGHT:
      return kPlatformMouseButtonSecondary;
    case SDL_BUTTON_MIDDLE:
      return kPlatformMouseButtonTertiary;
    default:
      return sdlButton;  // the extra buttons keep their numbers, from 4 on
  }
}

}  // namespace

bool PlatformEventPump::Poll(PlatformEvent* event) {
  if (event == nullptr) return false;
  // The held event goes out before SDL is asked again; otherwise a newer event could overtake it
  // or overwrite the slot.
  if (m_bHasPending) {
    *event = m_Pending;
    m_bHasPending = false;
    return true;
  }
  SDL_Event in;
  while (SDL_PollEvent(&in)) {
    // Fresh for each SDL event, so fields that Translate leaves unset keep their defaults.
    PlatformEvent out[2];
    const unsigned count = Translate(in, out);
    if (count == 0) continue;
    *event = out[0];
    if (count > 1) {
      m_Pending = out[1];
      m_bHasPending = true;
    }
    return true;
  }
  return false;
}

// Fills out from the front and returns how many entries are valid; 0 makes Poll go on to the next
// SDL event.
unsigned PlatformEventPump::Translate(const SDL_Event& in, PlatformEvent out[2]) {
  PlatformEvent& e = out[0];
  switch (in.type) {
    case SDL_QUIT:
      e.type = PlatformEventType::Quit;
      return 1;

    case SDL_WINDOWEVENT:
      switch (in.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          e.type = PlatformEventType::WindowClose;
          return 1;
        case SDL_WINDOWEVENT_MINIMIZED:
          e.type = PlatformEventType::WindowMinimized;
          return 1;
        case SDL_WINDOWEVENT_RESTORED:
          e.type = PlatformEventType::WindowRestored;
          return 1;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          e.type = PlatformEventType::FocusGained;
          return 1;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          e.type = PlatformEventType::FocusLost;
          return 1;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // An empty size is dropped here, before the casts below could turn a negative one into a
          // huge unsigned value.
          if (in.window.data1 <= 0 || in.window.data2 <= 0) return 0;
          e.type = PlatformEventType::WindowResized;
          e.width = (uint32_t)in.window.data1;
          e.height = (uint32_t)in.window.data2;
          // The drawable follows the window; on high-density displays it
          // has more pixels than the window has units.
          int w = 0, h = 0;
          SDL_Window* window = SDL_GetWindowFromID(in.window.windowID);
          if (window != nullptr) SDL_GL_GetDrawableSize(window, &w, &h);
          // Each dimension falls back to the window's own size when the window is gone or its
          // drawable size is unknown.
          e.drawableWidth = w > 0 ? (uint32_t)w : e.width;
          e.drawableHeight = h > 0 ? (uint32_t)h : e.height;
          return 1;
        }
        default:
          return 0;
      }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint32_t key = PlatformMacKeyFromScancode(in.key.keysym.scancode);
      if (key == kPlatformNoKey) return 0;
      const uint32_t modifiers = PlatformCarbonModifiers(in.key.keysym.mod);
      if (PlatformIsModifierKey(key)) {
        // Two keys of one kind (left and right Shift) share a bit, and a
        // lock key's release leaves its state: only a change is reported.
        if (modifiers == m_uModifiers) return 0;
        // Only modifier keys update the stored word; other keys carry the modifiers of their own
        // event.
        m_uModifiers = modifiers;
        e.type = PlatformEventType::ModifiersChanged;
        e.modifiers = modifiers;
        return 1;
      }
      if (in.type == SDL_KEYUP) {
        e.type = PlatformEventType::KeyUp;
      } else {
        e.type = in.key.repeat ? PlatformEventType::KeyRepeat : PlatformEventType::KeyDown;
      }
      e.keyCode = key;
      e.modifiers = modifiers;
      return 1;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.type = in.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
      e.button = CarbonButton(in.button.button);
      e.x = (float)in.button.x;
      e.y = (float)in.button.y;
      return 1;

    case SDL_MOUSEMOTION:
      // The motion state is a mask of the buttons held, so any set bit means a drag.
      e.type = in.motion.state != 0 ? PlatformEventType::MouseDragged : PlatformEventType::MouseMoved;
      e.x = (float)in.motion.x;
      e.y = (float)in.motion.y;
      e.dx = (float)in.motion.xrel;
      e.dy = (float)in.motion.yrel;
      return 1;

    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports reversed values, which the sign undoes. Flipped y = -1 and x = 2
      // become a vertical event of 1, then a horizontal one of -2.
      const int32_t sign = in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      unsigned count = 0;
      const int32_t deltas[2] = {in.wheel.y, in.wheel.x};
      const uint32_t axes[2] = {kPlatformWheelAxisY, kPlatformWheelAxisX};
      for (int i = 0; i < 2; ++i) {
        // An axis without movement takes no entry, so a purely horizontal scroll lands in out[0].
        if (deltas[i] == 0) continue;
        PlatformEvent& w = out[count++];
        w.type = PlatformEventType::MouseWheel;
        w.wheelAxis = axes[i];
        w.wheelDelta = sign * deltas[i];
        w.x = (float)in.wheel.mouseX;
        w.y = (float)in.wheel.mouseY;
      }
      return count;
    }

    default:
      return 0;
  }
}
