#include "XBase/ZymClock.h"

#include <time.h>

namespace {
// Whole second of the first reading; set once on the game thread.
bool s_bHaveBase = false;
int64_t s_nBaseSecond = 0;
ZymClockSource s_pSource = nullptr;
}  // namespace

void ZymSetClockSource(ZymClockSource pSource) { s_pSource = pSource; }

uint32_t ZymGetSystemTime() {
  if (s_pSource) return s_pSource();
  // A monotonic clock: stepping the wall clock must not move engine time
  // backwards.
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  if (!s_bHaveBase) {
    s_nBaseSecond = (int64_t)ts.tv_sec;
    s_bHaveBase = true;
  }
  uint64_t ms = (uint64_t)((int64_t)ts.tv_sec - s_nBaseSecond) * 1000u + (uint64_t)(ts.tv_nsec / 1000000);
  return (uint32_t)ms;
}

uint64_t ZymGetHiresTime() { return (uint64_t)ZymGetSystemTime(); }

uint32_t ZymTimeAsMicroSeconds(uint32_t hiresTime) { return hiresTime / 1000u; }
