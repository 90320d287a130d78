// HudElementData: the HUD manager's mouse record of one element slot. The
// golf HUD elements fill it as the button goes down and up over their hit
// areas; the game consumes completed clicks through the manager.
#pragma once

#include <cstdint>

class HudElementData {
 public:
  HudElementData() { Reset(); }

  // Back to the initial state: a release is awaited, nothing pressed or
  // clicked. A mouse cancel does this to every slot.
  void Reset();
  // Takes the completed click: clicked area back to 0 and a release awaited
  // before the next press counts.
  void ConsumeClick();

  // Set while the button must be released before a new press counts.
  uint8_t m_bReleasePending;
  // The hit area the button went down on and is still held over; 0 none.
  uint32_t m_uPressedArea;
  // The hit area of a completed click nobody has consumed yet; 0 none.
  uint32_t m_uClickedArea;
};
