// SnapshotWriter: the bounded cursor a task writes its snapshot record
// through. Every value goes out field by field, little-endian, at its fixed
// width; a write that would pass the end of the buffer writes nothing and
// marks the writer as overflowed, so a record can never run past the space
// the task manager sized for it.
#pragma once

#include <cstdint>

class SnapshotWriter {
 public:
  SnapshotWriter(uint8_t* pBuffer, uint32_t size) : m_pBuffer(pBuffer), m_nSize(size) {}

  // Each returns the number of bytes written: the value's width, or 0 when
  // it does not fit (the writer is then overflowed).
  uint32_t PutU8(uint8_t value);
  uint32_t PutU16(uint16_t value);
  uint32_t PutU32(uint32_t value);
  uint32_t PutS16(int16_t value) { return PutU16((uint16_t)value); }
  uint32_t PutS32(int32_t value) { return PutU32((uint32_t)value); }
  // The float's bit pattern as a 32-bit value.
  uint32_t PutFloat(float value);

  uint32_t GetPosition() const { return m_nPosition; }
  uint32_t GetSize() const { return m_nSize; }
  bool IsOverflowed() const { return m_bOverflowed; }

 private:
  // Room for count more bytes; marks the overflow when there is none.
  bool Reserve(uint32_t count);

  uint8_t* m_pBuffer;
  uint32_t m_nSize;
  uint32_t m_nPosition = 0;
  bool m_bOverflowed = false;
};
