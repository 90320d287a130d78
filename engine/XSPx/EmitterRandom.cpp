/*
 * Produces the emitters' random numbers additively: each draw sums two words of a 55-word ring and
 * stores the sum over the first.
 */
#include "XSPx/EmitterRandom.h"

#include "XBase/ZymClock.h"

namespace {
constexpr uint32_t kWordMask = 0x3FFFFFFF;
constexpr int32_t kWords = 55;
}  // namespace

// Call init_mm before drawing: these words are all zero, and sums of zeros stay zero.
EmitterRandomState rgiState = {{0, 31}, {}};

void init_mm() { init_mm(ZymGetSystemTime()); }

void init_mm(uint32_t seed) {
  rgiState.m_nIndex[0] = 0;
  rgiState.m_nIndex[1] = 31;
  rgiState.m_nWords[0] = seed & kWordMask;
  // Keeps the ring from being all zero when the seed is 0.
  rgiState.m_nWords[1] = 1;
  for (int32_t k = 2; k < kWords; ++k)
    rgiState.m_nWords[k] = (rgiState.m_nWords[k - 1] + rgiState.m_nWords[k - 2]) & kWordMask;
}

uint32_t number_mm() {
  int32_t& first = rgiState.m_nIndex[0];
  int32_t& second = rgiState.m_nIndex[1];
  const uint32_t v = (rgiState.m_nWords[first] + rgiState.m_nWords[second]) & kWordMask;
  rgiState.m_nWords[first] = v;
  first = first == kWords - 1 ? 0 : first + 1;
  second = second == kWords - 1 ? 0 : second + 1;
  // Dropping 6 of 30 bits leaves 0 to 16777215, which a float holds exactly.
  return v >> 6;
}

// A draw of 0 gives -1, and 8388607 gives 0.
float RandomPercentage() { return (float)number_mm() / 8388607.0f - 1.0f; }

float PosRandomPercentage() { return (float)number_mm() / 16777215.0f; }
