// ZymHelp::XStatVar: a moving window of samples, each a counter difference and
// a value, with the running sums of both.
#pragma once

#include "XBase/ZymBase.h"

namespace ZymHelp {

class XStatVar {
 public:
  struct Sample {
    uint32_t m_uDiff;
    float m_fValue;
  };

  XStatVar() = default;
  ~XStatVar();
  XStatVar(const XStatVar&) = delete;
  XStatVar& operator=(const XStatVar&) = delete;

  // A new zeroed window of that many samples; sums, position and last
  // counter start again.
  void SetHistorySize(int32_t size);
  // Adds a sample at the write position, replacing the oldest one. The
  // difference is 0 for the first counter registered. Without a window
  // nothing happens.
  void Register(uint32_t counter, float value);

  int32_t GetHistorySize() const { return m_nHistorySize; }
  uint32_t GetDiffSum() const { return m_uDiffSum; }
  float GetValueSum() const { return m_fValueSum; }
  int32_t GetWritePosition() const { return m_nWritePos; }
  uint32_t GetLastCounter() const { return m_uLastCounter; }

 protected:
  Sample* m_pSamples = nullptr;
  int32_t m_nHistorySize = 0;
  uint32_t m_uDiffSum = 0;
  float m_fValueSum = 0.0f;
  int32_t m_nWritePos = 0;
  uint32_t m_uLastCounter = 0xFFFFFFFFu;
};

}  // namespace ZymHelp
