// PlobSimData: the computer player's record of one creature input test.
// The creature reads the start position when a test starts and writes the
// outcome of every test step into it: where the step started and ended,
// whether the copy fell too far or opened its parachute, and its state.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"

struct PlobSimData {
  XVector3 m_vStartPosition = {0.0f, 0.0f, 0.0f};
  XVector3 m_vEndPosition = {0.0f, 0.0f, 0.0f};
  // Cleared at each step; set when the copy falls too far.
  uint8_t m_bFallen = 0;
  // Set when the parachute opened by itself.
  uint8_t m_bParachuteOpened = 0;
  // The creature's state word after the step.
  uint32_t m_uState = 0;
};
