// JoystickPovMessage: the new angle of a joystick's point-of-view hat.
#pragma once

#include "XApp/Message.h"

class JoystickPovMessage : public Message {
 public:
  static constexpr uint16_t kType = 4103;

  JoystickPovMessage(int32_t hat, uint8_t device, float angle)
      : Message(kType), m_nHat(hat), m_nDevice(device), m_fAngle(angle) {}

  int32_t m_nHat;
  uint8_t m_nDevice;
  float m_fAngle;
};
