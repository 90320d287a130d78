// One animation curve: its key frames (six float16 each) and the flags and
// infinity types that say how it is evaluated, plus the index of the
// animated attribute it drives.
#pragma once

#include <cstdint>
#include <vector>

#include "XSAnim/Float16.h"

// How a curve continues before its first and after its last key.
enum InfinityType : uint32_t {
  kInfinityConstant = 0,
  kInfinityLinear = 1,
  kInfinityCycle = 2,
  kInfinityCycleRelative = 3,
  kInfinityOscillate = 4,
  kInfinityInvalid = 5,
};

// A key frame: time in seconds, value, and the offsets of the incoming and
// outgoing tangent end points.
struct AnimKey {
  float16 m_time;
  float16 m_value;
  float16 m_inTangentX;
  float16 m_inTangentY;
  float16 m_outTangentX;
  float16 m_outTangentY;
};
static_assert(sizeof(AnimKey) == 12, "a key is six float16");

struct AnimChannel {
  AnimChannel()
      : m_bContributes(0),
        m_bWeighted(0),
        m_bStatic(0),
        m_bLinear(0),
        m_ePreInfinity(kInfinityInvalid),
        m_ePostInfinity(kInfinityInvalid) {}

  // Takes part in evaluation; other curves are dropped on finalising.
  uint16_t m_bContributes : 1;
  // Weighted (Bezier) segments instead of Hermite ones.
  uint16_t m_bWeighted : 1;
  // Constant: evaluates to the first key's value.
  uint16_t m_bStatic : 1;
  // Set when a prepared weighted segment has its inner control abscissae at
  // exactly one and two thirds; stored, not consulted.
  uint16_t m_bLinear : 1;
  uint16_t m_ePreInfinity : 3;
  uint16_t m_ePostInfinity : 3;
  uint16_t m_nAttributeIndex = 0;
  // In ascending time order.
  std::vector<AnimKey> m_keys;
};
