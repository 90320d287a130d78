/*
 * Times an interval as the wrapped 32-bit difference of two clock readings.
 */
#include "XCtr/XTimer.h"

#include "XBase/ZymClock.h"

void XTimer::Start() { m_nStartTime = ZymGetHiresTime(); }

uint32_t XTimer::Stop() const {
  uint32_t elapsed = (uint32_t)ZymGetHiresTime() - (uint32_t)m_nStartTime;
  return ZymTimeAsMicroSeconds(elapsed);
}
