/*
 * Each put reserves its full width before storing a byte, so a value is never half written.
 */
#include "tasks/SnapshotWriter.h"

#include <cstring>

bool SnapshotWriter::Reserve(uint32_t count) {
  // An overflow sticks: after a 4-byte value fails with 2 bytes left, a 1-byte value is refused
  // too, which keeps later fields from sliding into its place.
  if (m_bOverflowed || m_nSize - m_nPosition < count) {
    m_bOverflowed = true;
    return false;
  }
  return true;
}

uint32_t SnapshotWriter::PutU8(uint8_t value) {
  if (!Reserve(1)) return 0;
  m_pBuffer[m_nPosition++] = value;
  return 1;
}

uint32_t SnapshotWriter::PutU16(uint16_t value) {
  if (!Reserve(2)) return 0;
  m_pBuffer[m_nPosition++] = (uint8_t)value;
  m_pBuffer[m_nPosition++] = (uint8_t)(value >> 8);
  return 2;
}

uint32_t SnapshotWriter::PutU32(uint32_t value) {
  if (!Reserve(4)) return 0;
  for (int i = 0; i < 4; ++i) m_pBuffer[m_nPosition++] = (uint8_t)(value >> (8 * i));
  return 4;
}

uint32_t SnapshotWriter::PutFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return PutU32(bits);
}
