// A stopwatch over the high-resolution clock: the caller stores a reading
// when it starts timing, Stop gives the time elapsed since then. The frame
// loop and the render manager time their phases with it.
#pragma once

#include "XBase/ZymBase.h"

struct XTimer {
  // The reading of ZymGetHiresTime when timing started.
  uint64_t m_nStartTime = 0;

  void Start();
  // ZymTimeAsMicroSeconds of the difference of the low 32 bits of a new
  // reading and of the start (modulo 2^32).
  uint32_t Stop() const;
};
