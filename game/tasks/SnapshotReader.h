// SnapshotReader: the bounded cursor a task reads its snapshot record
// through. Snapshot data comes from other peers and is treated as hostile: a
// read past the end yields 0 and marks the reader as failed, and a task that
// finds a value it could never have written calls Fail.
//
// A restore reads every record twice. The first pass only checks
// (IsApplying() is false): a task reads and validates its values but stores
// nothing. Only when the whole snapshot has passed does the second pass
// apply the same bytes. A task's RestoreFrom therefore reads into locals
// and stores them only while applying.
#pragma once

#include <cstdint>

class SnapshotReader {
 public:
  SnapshotReader(const uint8_t* pBuffer, uint32_t size, bool bApply)
      : m_pBuffer(pBuffer), m_nSize(size), m_bApply(bApply) {}

  // Each returns the number of bytes consumed: the value's width, or 0 when
  // the data ends first (the value is then 0 and the reader failed).
  uint32_t GetU8(uint8_t& value);
  uint32_t GetU16(uint16_t& value);
  uint32_t GetU32(uint32_t& value);
  uint32_t GetS16(int16_t& value);
  uint32_t GetS32(int32_t& value);
  uint32_t GetFloat(float& value);

  // Marks the data as invalid.
  void Fail() { m_bFailed = true; }
  bool IsFailed() const { return m_bFailed; }
  // Whether values read are to be stored (second pass) or only checked.
  bool IsApplying() const { return m_bApply; }
  uint32_t GetPosition() const { return m_nPosition; }
  uint32_t GetSize() const { return m_nSize; }

 private:
  bool Take(uint32_t count);

  const uint8_t* m_pBuffer;
  uint32_t m_nSize;
  uint32_t m_nPosition = 0;
  bool m_bApply;
  bool m_bFailed = false;
};
