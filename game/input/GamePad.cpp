/*
 * Zeroes parts of a consumer's pad, and refreshes it by passing the pad itself to the running
 * player manager; while no manager runs, a refresh leaves the pad, including its pressed and
 * latched buttons, as it was.
 */
#include "input/GamePad.h"

#include "input/PlayerMan.h"

void GamePad::Clear() {
  m_uHeld = m_uReleased = m_uPressed = m_uLatched = 0;
  m_uHeld2 = m_uPressed2 = m_uLatched2 = m_uReleased2 = 0;
  m_uStamp = 0;
  for (int8_t& a : m_Axes) a = 0;
}

void GamePad::Ignore() {
  m_uHeld = m_uReleased = 0;
  m_uHeld2 = m_uReleased2 = 0;
  for (int8_t& a : m_Axes) a = 0;
}

void GamePad::GetVirtualInput(uint32_t mode, uint32_t id, TaskObject* pTask) {
  if (PlayerMan::c_pTheInstance) PlayerMan::c_pTheInstance->GetVirtualInput(this, mode, id, pTask);
}

void GamePad::GetPhysicalInput(uint32_t mode, uint32_t id, TaskObject* pTask) {
  if (PlayerMan::c_pTheInstance) PlayerMan::c_pTheInstance->GetPhysicalInput(this, mode, id, pTask);
}
