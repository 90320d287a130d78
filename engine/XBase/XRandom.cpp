/*
 * Seeds, remixes and hands out the four state words. CreateState chains the seed through Lcg and
 * ends in Munge1, which sets the budget and index that GetRandU counts down. GetRandU calls Munge2
 * when the words run out and Munge1 when the budget does. Results depend on the state alone, so
 * peers must make the same calls in the same order.
 */
#include "XBase/XRandom.h"

#include "XBase/ZymClock.h"

namespace {

// n must be 1 to 31, since a shift by 32 is undefined; kShift stays within 4 to 23.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation amounts, four per round.
const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The linear-congruential step of the seeding.
inline uint32_t Lcg(uint32_t x) { return x * 214013u + 2531011u; }

}  // namespace

void ZymMd5Compress(uint32_t chain[4], const uint32_t block[16]) {
  uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    switch (i >> 4) {
      case 0:
        f = (b & c) | (~b & d);
        g = i;
        break;
      case 1:
        f = (d & b) | (~d & c);
        g = (5 * i + 1) & 15;
        break;
      case 2:
        f = b ^ c ^ d;
        g = (3 * i + 5) & 15;
        break;
      default:
        f = c ^ (b | ~d);
        g = (7 * i) & 15;
        break;
    }
    uint32_t t = d;
    d = c;
    c = b;
    // f was computed before the words moved, and b still holds its old value here. At i = 17 the
    // block word is (5 * 17 + 1) & 15 = 6 and the rotation is kShift[1][1] = 9.
    b = b + Rotl(a + f + kSine[i] + block[g], kShift[i >> 4][i & 3]);
    a = t;
  }
  chain[0] += a;
  chain[1] += b;
  chain[2] += c;
  chain[3] += d;
}

XRandom::XRandom() { CreateState(ZymGetSystemTime()); }

void XRandom::CreateState(uint32_t seed) {
  m_State.m_nIndex = 0;
  m_State.m_nBudget = 0;
  m_State.m_s[0] = Lcg(seed);
  m_State.m_s[1] = Lcg(m_State.m_s[0]);
  m_State.m_s[2] = Lcg(m_State.m_s[1]);
  m_State.m_s[3] = Lcg(m_State.m_s[2]);
  Munge1();
}

void XRandom::Munge1() {
  // The block repeats the state: word k is s(k mod 4).
  uint32_t block[16];
  for (int k = 0; k < 16; ++k) block[k] = m_State.m_s[k & 3];
  ZymMd5Compress(m_State.m_s, block);
  m_State.m_nBudget = 64;
  m_State.m_nIndex = 3;
}

void XRandom::Munge2() {
  // The old words are copied first because each new word mixes three of them.
  const uint32_t s0 = m_State.m_s[0], s1 = m_State.m_s[1], s2 = m_State.m_s[2], s3 = m_State.m_s[3];
  m_State.m_s[0] = ((s3 >> 3) + s2 * 8u) ^ s1;
  m_State.m_s[1] = ((s0 >> 3) + s3 * 8u) ^ s2;
  m_State.m_s[2] = ((s1 >> 3) + s0 * 8u) ^ s3;
  m_State.m_s[3] = ((s2 >> 3) + s1 * 8u) ^ s0;
  m_State.m_nIndex = 3;
}

uint32_t XRandom::GetRandU() {
  // The budget comes before the index because Munge1 resets the index to 3, which skips Munge2 for
  // that call. After seeding, calls give s2, s1 and s0, then the fourth runs Munge2 and gives s3;
  // the 65th runs Munge1.
  if (--m_State.m_nBudget < 0) Munge1();
  if (--m_State.m_nIndex < 0) Munge2();
  return m_State.m_s[m_State.m_nIndex];
}

void XRandom::SetDebugStream(IXSequentialStream*) {}
