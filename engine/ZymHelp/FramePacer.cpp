#include "ZymHelp/FramePacer.h"

#include <chrono>
#include <thread>

namespace ZymHelp {

FramePacer::FramePacer(uint32_t framesPerSecond, NowFn pNow, SleepFn pSleep)
    : m_uPeriod(1000000000ull / (framesPerSecond ? framesPerSecond : 1)),
      m_pNow(pNow ? pNow : &SteadyNow),
      m_pSleep(pSleep ? pSleep : &SleepFor) {}

void FramePacer::Wait() {
  const uint64_t now = m_pNow();
  if (!m_bStarted) {
    m_bStarted = true;
    m_uNext = now + m_uPeriod;
    return;
  }
  if (now < m_uNext) {
    m_pSleep(m_uNext - now);
    m_uNext += m_uPeriod;
  } else if (now - m_uNext < m_uPeriod) {
    // Late by less than a frame: the next one keeps to the grid.
    m_uNext += m_uPeriod;
  } else {
    // A frame or more behind (a load, a stop in the debugger): the grid
    // starts again from now, without a burst of frames to catch up.
    m_uNext = now + m_uPeriod;
  }
}

uint64_t FramePacer::SteadyNow() {
  return (uint64_t)std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void FramePacer::SleepFor(uint64_t nanoseconds) { std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds)); }

}  // namespace ZymHelp
