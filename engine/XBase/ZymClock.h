// The engine's millisecond clock: drives the frame loop, the log time stamps
// and the network timers. Time counts from the whole second of the first
// reading, so the first reading of a process is below 1000.
#pragma once

#include "XBase/ZymBase.h"

// Milliseconds since the whole second of the first call; wraps in 32 bits.
uint32_t ZymGetSystemTime();
// The millisecond time of ZymGetSystemTime widened to 64 bits.
uint64_t ZymGetHiresTime();
// A hires value (milliseconds on this system) divided by 1000.
uint32_t ZymTimeAsMicroSeconds(uint32_t hiresTime);

// A replacement of the system's monotonic clock behind ZymGetSystemTime and
// ZymGetHiresTime, for harnesses that run the game on a clock of their own
// (so that no wall-clock value reaches the game); null puts the system's
// clock back.
typedef uint32_t (*ZymClockSource)();
void ZymSetClockSource(ZymClockSource pSource);
