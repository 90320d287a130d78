// FramePacer: holds a frame loop to a steady rate by sleeping until each
// next frame's time. The application's frame loop uses it when the display
// does not wait for the vertical retrace (a software renderer refuses the
// wait), so that the loop does not draw as fast as a core allows. Frames
// are due on a fixed grid from the first one; a loop that falls a frame or
// more behind starts the grid again from where it is rather than rushing to
// catch up.
#pragma once

#include <cstdint>

namespace ZymHelp {

class FramePacer {
 public:
  // A steady clock in nanoseconds, and a sleep of that many nanoseconds.
  using NowFn = uint64_t (*)();
  using SleepFn = void (*)(uint64_t nanoseconds);

  static constexpr uint32_t kDefaultRate = 60;

  // The rate in frames a second (at least 1); by default the system's
  // steady clock and sleep.
  explicit FramePacer(uint32_t framesPerSecond = kDefaultRate, NowFn pNow = nullptr, SleepFn pSleep = nullptr);

  // Called once a frame, after the frame is shown: sleeps until the next
  // frame is due. The first call only starts the grid.
  void Wait();
  // Forgets the grid: the next Wait starts it again.
  void Reset() { m_bStarted = false; }

  uint64_t GetPeriod() const { return m_uPeriod; }

  static uint64_t SteadyNow();
  static void SleepFor(uint64_t nanoseconds);

 private:
  uint64_t m_uPeriod;
  NowFn m_pNow;
  SleepFn m_pSleep;
  uint64_t m_uNext = 0;
  bool m_bStarted = false;
};

}  // namespace ZymHelp
