/*
 * Converts between the two float forms by shifting bit fields, with no arithmetic on the values
 * themselves.
 */
#include "XSAnim/Float16.h"

#include <cstring>

#include "XBase/ZymBase.h"

namespace {

uint32_t FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

bool float16::IsRepresentable(float value) {
  // Biased exponent 143 and above is 65536 or more, infinity or NaN.
  return ((FloatBits(value) >> 23) & 0xFF) <= 142;
}

float16 float16::FromFloat(float value) {
  ZYM_ASSERT(IsRepresentable(value));
  uint32_t bits = FloatBits(value);
  uint32_t exponent = (bits >> 23) & 0xFF;
  // Zero of either sign and magnitudes under 2^-15 become +0.
  if ((bits & 0x7FFFFFFF) == 0 || exponent < 112) return FromBits(0);
  uint32_t sign = (bits >> 16) & 0x8000;
  uint32_t mantissa = (bits >> 13) & 0x3FF;
  // For 1.5 the exponent 127 becomes 15 and the mantissa 0x200, giving 0x3E00. Exponents up to 142
  // leave at most 30, which fits the five bits.
  return FromBits((uint16_t)(sign | ((exponent - 112) << 10) | mantissa));
}

float float16::ToFloat() const {
  // Without this test zero bits would be rebuilt with exponent 112, which is 2^-15.
  if ((m_nBits & 0x7FFF) == 0) return 0.0f;
  uint32_t sign = (uint32_t)(m_nBits & 0x8000) << 16;
  uint32_t exponent = ((uint32_t)(m_nBits >> 10) & 0x1F) + 112;
  uint32_t mantissa = (uint32_t)(m_nBits & 0x3FF) << 13;
  uint32_t bits = sign | (exponent << 23) | mantissa;
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}
