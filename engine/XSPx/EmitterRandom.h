// The particle random generator: the additive generator of Mitchell and
// Moore (lags 24 and 55) over 30-bit words, one for all emitters, seeded
// from the engine clock and never synchronised between network peers.
#pragma once

#include <cstdint>

struct EmitterRandomState {
  // The two word indices (first, second), then the 55 words.
  int32_t m_nIndex[2];
  uint32_t m_nWords[55];
};

// The generator's state: indices 0 and 31 before seeding.
extern EmitterRandomState rgiState;

// Seeds the generator from the engine clock in milliseconds.
void init_mm();
// Seeds the generator: word 0 = seed masked to 30 bits, word 1 = 1, every
// further word the 30-bit sum of the two before it; indices 0 and 31.
void init_mm(uint32_t seed);
// One draw: a 24-bit number.
uint32_t number_mm();

// A draw scaled to -1 .. just above 1 (result / 8388607 - 1).
float RandomPercentage();
// A draw scaled to 0 .. 1 (result / 16777215).
float PosRandomPercentage();
