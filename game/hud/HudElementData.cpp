/*
 * Resets one slot's mouse record; unlike Reset, ConsumeClick leaves the pressed area alone.
 */
#include "hud/HudElementData.h"

void HudElementData::Reset() {
  m_bReleasePending = 1;
  m_uPressedArea = 0;
  m_uClickedArea = 0;
}

void HudElementData::ConsumeClick() {
  m_uClickedArea = 0;
  m_bReleasePending = 1;
}
