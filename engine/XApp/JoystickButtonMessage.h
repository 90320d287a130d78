// JoystickButtonMessage: a joystick button pressed or released, with the
// number of the joystick among the joystick devices.
#pragma once

#include "XApp/Message.h"

class JoystickButtonMessage : public Message {
 public:
  static constexpr uint16_t kType = 4098;

  JoystickButtonMessage(int32_t button, uint8_t device, uint8_t pressed)
      : Message(kType), m_nButton(button), m_nDevice(device), m_bPressed(pressed) {}

  int32_t m_nButton;
  uint8_t m_nDevice;
  uint8_t m_bPressed;
};
