// MouseEventMessage: a mouse movement, button or wheel event, carrying the
// input service's normalised mouse position (-1 to 1, up positive).
#pragma once

#include "XApp/Message.h"

class MouseEventMessage : public Message {
 public:
  static constexpr uint16_t kType = 4100;

  // Events.
  enum : int32_t {
    kEventMove = 0,
    kEventButtonPress = 2,
    kEventButtonRelease = 3,
    kEventWheel = 4,
  };
  // The button of moves and wheel events.
  static constexpr int32_t kNoButton = 8;

  MouseEventMessage(int32_t event, int32_t button, int16_t dx, int16_t dy, float x, float y, float wheel)
      : Message(kType),
        m_nEvent(event),
        m_nButton(button),
        m_nDeltaX(dx),
        m_nDeltaY(dy),
        m_nUnused(0),
        m_fX(x),
        m_fY(y),
        m_fWheel(wheel) {}

  int32_t m_nEvent;
  int32_t m_nButton;
  int16_t m_nDeltaX;
  int16_t m_nDeltaY;
  uint8_t m_nUnused;
  float m_fX;
  float m_fY;
  float m_fWheel;
};
