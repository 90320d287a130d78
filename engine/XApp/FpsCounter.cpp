/*
 * Turns clock readings into frame durations and a rate; Start comes before the first Update, which
 * otherwise measures from time zero.
 */
#include "XApp/FpsCounter.h"

#include <cmath>

#include "XBase/ZymClock.h"

namespace ZymHelp {

FpsCounter::FpsCounter() { SetHistorySize(100); }

void FpsCounter::Start() {
  m_uPreviousTime = ZymGetSystemTime();
  m_uFrameNumber = 0;
}

void FpsCounter::Update() {
  ++m_uFrameNumber;
  uint32_t now = ZymGetSystemTime();
  Register(m_uFrameNumber, (float)(now - m_uPreviousTime));
  m_uPreviousTime = now;
}

float FpsCounter::GetFps() const {
  float sum = m_fValueSum;
  // With m_uDiffSum at 100 and 2000 ms: 100 * 1000 / 2000 = 50.
  if ((double)std::fabs(sum) > 0.001 || std::isnan(sum)) return (float)(m_uDiffSum * 1000u) / sum;
  return 0.0f;
}

}  // namespace ZymHelp
