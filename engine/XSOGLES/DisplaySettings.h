// The display settings of the active render manager: the size, refresh,
// full-screen and retrace choices that the next display opening uses. The
// render manager owns the record and makes it the active one while it is
// the active render manager; the OpenGL context reads it when it opens the
// window.
#pragma once

#include <cstdint>

namespace XRender {

struct DisplaySettings {
  uint32_t m_nWidth = 0;  // window and full-screen width, pixels
  uint32_t m_nHeight = 0;
  uint32_t m_nRefreshRate = 0;
  uint32_t m_nRefreshRate2 = 0;   // a second copy of the refresh rate
  uint32_t m_nValue5 = 0;         // passed through by the application (24); not read
  uint32_t m_nValue6 = 0;         // passed through by the application (32); not read
  uint8_t m_bFullScreen = 0;      // 1 full screen, 0 windowed
  uint8_t m_nFlag8 = 0;           // passed through by the application; not read
  uint8_t m_nFlag9 = 0;           // not read
  uint8_t m_bWaitForRetrace = 0;  // the swap interval: 1 waits for the vertical retrace
};

// The settings of the active render manager, or null when there is none. No
// copy is made: the record must outlive its time as the active one.
const DisplaySettings* GetActiveDisplaySettings();
void SetActiveDisplaySettings(const DisplaySettings* pSettings);

}  // namespace XRender
