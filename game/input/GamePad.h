// GamePad: one consumer's view of an input player's pad (a creature, a
// screen, the camera). Besides the buttons held it keeps the edges seen at
// its last update: buttons pressed, buttons released, and the latched
// buttons pressed and not yet seen released, for both button words of the
// pad status. The input players fill it on request (PlayerMan::GetInput), at
// most once per logic step, so pressed and released hold for exactly the
// step in which the change was seen.
#pragma once

#include <cstdint>

#include "input/VPadStatus.h"

class TaskObject;

class GamePad {
 public:
  // Zeroes held, released, pressed and latched of both words, the stamp and
  // the axes; last, last2 and the mouse stay.
  void Clear();
  // Zeroes held, released, held2, released2 and the axes only: the pad of a
  // consumer told to ignore its input.
  void Ignore();
  // Refresh the pad from the virtual or physical input player with that id
  // through the player manager (nothing without one).
  void GetVirtualInput(uint32_t mode, uint32_t id, TaskObject* pTask);
  void GetPhysicalInput(uint32_t mode, uint32_t id, TaskObject* pTask);

  uint32_t m_uLast = 0;
  uint32_t m_uHeld = 0;
  uint32_t m_uReleased = 0;
  uint32_t m_uPressed = 0;
  uint32_t m_uLatched = 0;
  uint32_t m_uLast2 = 0;
  uint32_t m_uHeld2 = 0;
  uint32_t m_uPressed2 = 0;
  uint32_t m_uLatched2 = 0;
  uint32_t m_uReleased2 = 0;
  uint32_t m_uStamp = 0;
  int8_t m_Axes[VPadStatus::kNumAxes] = {0, 0, 0, 0, 0, 0};
  int16_t m_nMouseX = 0;
  int16_t m_nMouseY = 0;
  int8_t m_nMouseDX = 0;
  int8_t m_nMouseDY = 0;
};
