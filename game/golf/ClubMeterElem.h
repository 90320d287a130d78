// ClubMeterElem: one segment of a club's power meter: its stretch of the
// power bar, the shot adjustment it applies and that adjustment as the lie
// and aim angle currently change it.
#pragma once

#include <cstdint>

struct ClubMeterElem {
  // Lower and upper bar level; the last segment ends at 1.
  float m_fStart = 0.0f;
  float m_fEnd = 0.0f;
  // 1 plain, 1.1 overdrive, 0.2 fluff.
  float m_fShotAdjustment = 0.0f;
  // The shot adjustment times the current angle and lie adjustments,
  // written by every look-up.
  float m_fLiveAdjustment = 0.0f;

  // The key of the colour band of the shot adjustment (an adjustment above
  // the top band gives the key of the plain band).
  float GetShotAdjustmentLive() const;
};
