// ClubRecord: one golf club of the weapon manager's bag (driver, iron,
// sand wedge or putter): its shot power scaler, aim range and swing-power
// meter.
#pragma once

#include "golf/ClubMeterInfo.h"

struct ClubRecord {
  // Parsed from the tuning file; nothing reads it.
  float m_fMinPower = 0.0f;
  // Multiplies the output power of the club's shots.
  float m_fShotPowerScaler = 0.0f;
  // Degrees.
  float m_fMinAimAngle = 0.0f;
  float m_fMaxAimAngle = 0.0f;
  ClubMeterInfo m_Meter;
};
