// JoystickAxisMessage: the new value of a joystick axis.
#pragma once

#include "XApp/Message.h"

class JoystickAxisMessage : public Message {
 public:
  static constexpr uint16_t kType = 4099;

  JoystickAxisMessage(int32_t axis, uint8_t device, float value)
      : Message(kType), m_nAxis(axis), m_nDevice(device), m_fValue(value) {}

  int32_t m_nAxis;
  uint8_t m_nDevice;
  float m_fValue;
};
