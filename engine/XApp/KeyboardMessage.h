// KeyboardMessage: a key pressed or released, as the input service tells its
// observers: the Mac virtual key code, the Carbon modifier word at the time of
// the device update and the pressed flag.
#pragma once

#include "XApp/Message.h"

class KeyboardMessage : public Message {
 public:
  static constexpr uint16_t kType = 4096;

  KeyboardMessage(int32_t key, int32_t modifiers, uint8_t pressed)
      : Message(kType), m_nKey(key), m_nModifiers(modifiers), m_bPressed(pressed) {}

  int32_t m_nKey;
  int32_t m_nModifiers;
  uint8_t m_bPressed;
};
