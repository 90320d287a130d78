// XDeviceState: the controls of an input device as four growable lists:
// buttons (one byte each, nonzero when pressed), axes, differences (relative
// axes) and point-of-view hats.
#pragma once

#include "XApp/IXInputDevice.h"
#include "XApp/XtlVector.h"

class XDeviceState : public IXDeviceState {
 public:
  XDeviceState() = default;
  XDeviceState(const XDeviceState&) = delete;
  XDeviceState& operator=(const XDeviceState&) = delete;
  ~XDeviceState() = default;

  uint8_t* GetButtons(uint32_t& count) override { return First(m_Buttons, count); }
  float* GetAxes(uint32_t& count) override { return First(m_Axes, count); }
  int32_t* GetDiffs(uint32_t& count) override { return First(m_Diffs, count); }
  float* GetPOVs(uint32_t& count) override { return First(m_POVs, count); }

  // Gives the lists these lengths, every control 0.
  void SetSizes(uint32_t buttons, uint32_t axes, uint32_t diffs, uint32_t povs);

 private:
  template <class T>
  static T* First(xtl::vector<T>& list, uint32_t& count) {
    count = list.size();
    return list.empty() ? nullptr : list.data();
  }

  xtl::vector<uint8_t> m_Buttons;
  xtl::vector<float> m_Axes;
  xtl::vector<int32_t> m_Diffs;
  xtl::vector<float> m_POVs;
};
