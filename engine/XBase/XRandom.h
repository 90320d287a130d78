// The engine's random generator. It must give the same sequence on every peer
// from the same seed, so all arithmetic is unsigned 32-bit and the state is
// plain data: copying it reproduces the sequence (network snapshots).
#pragma once

#include "XBase/ZymBase.h"

class IXSequentialStream;

// The MD5 compression function: one 64-byte block (16 little-endian words)
// folded into the four chaining words, including the final addition.
void ZymMd5Compress(uint32_t chain[4], const uint32_t block[16]);

class XRandom {
 public:
  // The whole generator state: 20 bytes.
  struct State_t {
    int16_t m_nIndex;   // position of the next word to hand out, counts down from 3
    int16_t m_nBudget;  // calls left before the next full remix
    uint32_t m_s[4];    // s0, s1, s2, s3
  };

  // Seeds from the millisecond clock.
  XRandom();
  ~XRandom() {}

  // Seeds from a 32-bit seed: four linear-congruential steps, then a remix.
  void CreateState(uint32_t seed);
  // The next 32-bit number.
  uint32_t GetRandU();
  // Full remix: one MD5 compression of the state with itself as the block.
  void Munge1();
  // Cheap stir of the four words.
  void Munge2();
  // Debug logging of the sequence is not kept; accepted and ignored.
  void SetDebugStream(IXSequentialStream* pStream);

  State_t& GetState() { return m_State; }
  const State_t& GetState() const { return m_State; }

 private:
  State_t m_State;
};
static_assert(sizeof(XRandom) == 20, "the generator state is five 32-bit words");
