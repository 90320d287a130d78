// The state of a snow emitter: besides the common state, the energy of each
// flake's last sideways disturbance, the camera position of the previous
// update and the birth radii taken at the start.
#pragma once

#include <vector>

#include "XMath/XVector3.h"
#include "XSPx/BaseEmitterState.h"

class SnowEmitterState : public BaseEmitterState {
 public:
  std::vector<float> m_lastDisturbEnergies;
  XVector3 m_LastCameraPosition = {0.0f, 0.0f, 0.0f};
  // MaxEmitterRadius and MinEmitterRadius at the start.
  float m_fSnowMaxRadius = 0.0f;
  float m_fSnowMinRadius = 0.0f;
  // Always 1: snow is not damped.
  float m_fSpeedFactor = 1.0f;
};
