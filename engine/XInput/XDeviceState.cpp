/*
 * Sets the lengths of the four control lists and zeroes every control; pointers fetched earlier
 * may dangle afterwards.
 */
#include "XInput/XDeviceState.h"

namespace {

template <class T>
void Fill(xtl::vector<T>& list, uint32_t n) {
  // Without this, a second call would append to the old controls.
  list.clear();
  list.reserve(n);
  for (uint32_t i = 0; i < n; ++i) list.push_back(T(0));
}

}  // namespace

void XDeviceState::SetSizes(uint32_t buttons, uint32_t axes, uint32_t diffs, uint32_t povs) {
  Fill(m_Buttons, buttons);
  Fill(m_Axes, axes);
  Fill(m_Diffs, diffs);
  Fill(m_POVs, povs);
}
