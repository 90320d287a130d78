/*
 * Each getter zeroes its output, asks Take for room and then assembles the value from
 * little-endian bytes; the signed and float getters reuse the unsigned ones.
 */
#include "tasks/SnapshotReader.h"

#include <cstring>

bool SnapshotReader::Take(uint32_t count) {
  // The position never exceeds the size, so this subtraction cannot wrap, whereas position plus
  // count could.
  if (m_nSize - m_nPosition < count) {
    // Nothing more is read once the data has run out.
    m_nPosition = m_nSize;
    m_bFailed = true;
    return false;
  }
  return true;
}

uint32_t SnapshotReader::GetU8(uint8_t& value) {
  value = 0;
  if (!Take(1)) return 0;
  value = m_pBuffer[m_nPosition++];
  return 1;
}

uint32_t SnapshotReader::GetU16(uint16_t& value) {
  value = 0;
  if (!Take(2)) return 0;
  // Low byte first: 0x34 followed by 0x12 gives 0x1234.
  value = (uint16_t)(m_pBuffer[m_nPosition] | (m_pBuffer[m_nPosition + 1] << 8));
  m_nPosition += 2;
  return 2;
}

uint32_t SnapshotReader::GetU32(uint32_t& value) {
  value = 0;
  if (!Take(4)) return 0;
  for (int i = 0; i < 4; ++i) value |= (uint32_t)m_pBuffer[m_nPosition++] << (8 * i);
  return 4;
}

uint32_t SnapshotReader::GetS16(int16_t& value) {
  uint16_t u;
  uint32_t n = GetU16(u);
  value = (int16_t)u;
  return n;
}

uint32_t SnapshotReader::GetS32(int32_t& value) {
  uint32_t u;
  uint32_t n = GetU32(u);
  value = (int32_t)u;
  return n;
}

uint32_t SnapshotReader::GetFloat(float& value) {
  uint32_t bits;
  uint32_t n = GetU32(bits);
  std::memcpy(&value, &bits, 4);
  return n;
}
