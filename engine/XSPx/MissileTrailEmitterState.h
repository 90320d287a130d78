// The state of a missile-trail emitter: besides the common state, each
// slot's rotation rate and birth size, and where the trail was last laid.
#pragma once

#include <vector>

#include "XMath/XVector3.h"
#include "XSPx/BaseEmitterState.h"

class MissileTrailEmitterState : public BaseEmitterState {
 public:
  // Radians per second per slot; always allocated.
  std::vector<float> m_rotationRates;
  // Birth size per slot; allocated when InitialSizeDeviation is not 0.
  std::vector<float> m_birthSizes;
  XVector3 m_LastTrailPosition = {0.0f, 0.0f, 0.0f};
};
