// The state of a basic emitter: besides the common state, each slot's
// rotation rate and birth size, and the per-second speed factor of the
// damping.
#pragma once

#include <vector>

#include "XSPx/BaseEmitterState.h"

class BasicEmitterState : public BaseEmitterState {
 public:
  // Radians per second per slot; allocated when RotationDirection is not 0.
  std::vector<float> m_rotationRates;
  // Birth size per slot; allocated when InitialSizeDeviation is not 0.
  std::vector<float> m_birthSizes;
  // FinalSpeedFactor to the power 1 / InitialEnergy.
  float m_fSpeedFactor = 1.0f;
};
