// PlobSimData: the computer player's record of one creature input test.
// The creature reads the start position when a test starts and writes the
// outcome of every test step into it: where the step started and ended,
// whether the copy fell too far or opened its parachute, its state, and
// which kinds of crate it met.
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
  // The kinds of the crates the copy met on its way (it takes none).
  static constexpr uint8_t kCrateHealth = 0x1;
  static constexpr uint8_t kCrateWeapon = 0x2;
  static constexpr uint8_t kCrateUtility = 0x4;
  uint8_t m_uCrateKinds = 0;
};
