/*
 * Encodes and decodes one message in a growing buffer with a single cursor: m_count is the write
 * end while the message is writable and the read position afterwards. The fixed-size setters go
 * through WriteLE; getters ask CanRead first and then take bytes with ReadLE, which checks nothing
 * itself. EnableRead is the turn between the two and must come before reading a message made by
 * Create.
 */
#include "net/tMessageAdhoc.h"

#include <algorithm>
#include <cstring>

#include "net/tDebug.h"
#include "net/tSetup.h"

namespace net {

tMessageAdhoc::~tMessageAdhoc() {
  void* pBuffer = m_pBuffer;
  tSetup::InternalFree(&pBuffer);
  // A long queue is let go link by link rather than by recursion.
  tMessageAdhoc* pNext = m_pNext;
  m_pNext = nullptr;
  // Each round takes over the reference the link held on its successor; a link that others also
  // hold ends the loop and keeps its own tail.
  while (pNext && pNext->GetRefs() == 1) {
    tMessageAdhoc* pAfter = pNext->m_pNext;
    pNext->m_pNext = nullptr;
    pNext->DecRef();
    pNext = pAfter;
  }
  if (pNext) pNext->DecRef();
}

tMessageAdhoc* tMessageAdhoc::Create(uint8_t type) {
  tMessageAdhoc* pMessage = new (std::nothrow) tMessageAdhoc();
  if (!pMessage) return nullptr;
  if (!pMessage->Grow(kGrowth)) {
    delete pMessage;
    return nullptr;
  }
  pMessage->m_pBuffer[0] = type;
  pMessage->m_count = 1;
  pMessage->m_bWritable = true;
  return pMessage;
}

tMessageAdhoc* tMessageAdhoc::CreateFromBytes(const void* pData, uint32_t size) {
  tMessageAdhoc* pMessage = new (std::nothrow) tMessageAdhoc();
  if (!pMessage) return nullptr;
  if (size != 0) {
    if (!pData || !pMessage->Grow(std::max(size, kGrowth))) {
      delete pMessage;
      return nullptr;
    }
    std::memcpy(pMessage->m_pBuffer, pData, size);
  }
  pMessage->m_bReceived = true;
  pMessage->m_size = size;
  // Reading starts past the type byte; for a message of no bytes, position 1 already lies beyond
  // m_size 0, so a read comes up short.
  pMessage->m_count = 1;
  return pMessage;
}

void tMessageAdhoc::SetNext(tMessageAdhoc* pNext) {
  // Taking the new reference first keeps the message alive when the same one is set again.
  if (pNext) pNext->IncRef();
  tMessageAdhoc* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

bool tMessageAdhoc::Grow(uint64_t limit) {
  if (limit > UINT32_MAX) return false;
  void* pBuffer = m_pBuffer;
  if (tSetup::InternalRealloc(&pBuffer, (size_t)limit) != 0) return false;
  m_pBuffer = static_cast<uint8_t*>(pBuffer);
  m_limit = (uint32_t)limit;
  return true;
}

void tMessageAdhoc::WriteLE(uint64_t value, uint32_t count) {
  if (!m_bWritable) return;
  // One step of 64 is enough for at most 8 bytes: at 60 of 64 an 8-byte value needs 68 and the
  // limit becomes 128. If growth fails, the field is left out whole.
  if ((uint64_t)m_count + count > m_limit && !Grow((uint64_t)m_limit + kGrowth)) return;
  for (uint32_t i = 0; i < count; ++i) m_pBuffer[m_count + i] = (uint8_t)(value >> (8 * i));
  m_count += count;
}

void tMessageAdhoc::Set1(bool value) { WriteLE(value ? 1 : 0, 1); }
void tMessageAdhoc::Set8(uint8_t value) { WriteLE(value, 1); }
void tMessageAdhoc::Set16(uint16_t value) { WriteLE(value, 2); }
void tMessageAdhoc::Set32(uint32_t value) { WriteLE(value, 4); }
void tMessageAdhoc::Set64(uint64_t value) { WriteLE(value, 8); }

void tMessageAdhoc::SetBlob(const void* pData, uint32_t length) {
  // Only a message being written takes a block: writing into a readable
  // one would overwrite its fields at the read position.
  if (!m_bWritable || (length != 0 && !pData)) return;
  if ((uint64_t)m_count + 4 > m_limit && !Grow((uint64_t)m_limit + kGrowth)) return;
  // The check above left room for the length, so growing by at least the block's size suffices: at
  // count 10 and limit 64, a 100-byte block needs 114 and gets 164. Nothing is written until both
  // checks pass.
  if ((uint64_t)m_count + 4 + length > m_limit && !Grow((uint64_t)m_limit + std::max(length, kGrowth))) return;
  WriteLE(length, 4);
  if (length != 0) std::memcpy(m_pBuffer + m_count, pData, length);
  m_count += length;
}

bool tMessageAdhoc::CanRead(uint32_t size) {
  // Exhaustion lasts until EnableRead, so a shorter read after a failed one cannot pick up bytes
  // from the middle of a field.
  if (m_bExhausted) return false;
  // The 64-bit sum keeps a block length near 2^32 from wrapping round to a small end.
  const uint64_t end = (uint64_t)m_count + size;
  if (end <= m_size) return true;
  // Received bytes are a peer's: running short is their fault, not a
  // broken invariant. The layer's own messages must hold what is read.
  NET_ASSERT(m_bReceived);
  m_bExhausted = true;
  return false;
}

void tMessageAdhoc::ReadLE(uint8_t* pOut, uint32_t count) {
  std::memcpy(pOut, m_pBuffer + m_count, count);
  m_count += count;
}

uint8_t tMessageAdhoc::GetType() { return m_pBuffer && (m_bWritable || m_size != 0) ? m_pBuffer[0] : 0; }

void tMessageAdhoc::Get1(bool* pValue) {
  uint8_t byte = 0;
  Get8(&byte);
  *pValue = byte != 0;
}

void tMessageAdhoc::Get8(uint8_t* pValue) {
  *pValue = 0;
  if (m_bWritable || !CanRead(1)) return;
  ReadLE(pValue, 1);
}

void tMessageAdhoc::Get16(uint16_t* pValue) {
  *pValue = 0;
  uint8_t bytes[2];
  if (m_bWritable || !CanRead(2)) return;
  ReadLE(bytes, 2);
  *pValue = (uint16_t)(bytes[0] | bytes[1] << 8);
}

void tMessageAdhoc::Get32(uint32_t* pValue) {
  *pValue = 0;
  uint8_t bytes[4];
  if (m_bWritable || !CanRead(4)) return;
  ReadLE(bytes, 4);
  *pValue = (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
}

void tMessageAdhoc::Get64(uint64_t* pValue) {
  *pValue = 0;
  uint8_t bytes[8];
  if (m_bWritable || !CanRead(8)) return;
  ReadLE(bytes, 8);
  for (uint32_t i = 0; i < 8; ++i) *pValue |= (uint64_t)bytes[i] << (8 * i);
}

void tMessageAdhoc::GetBlob(void* pBuffer, uint32_t* pLength) {
  if (!pLength) return;
  const uint32_t capacity = pBuffer ? *pLength : 0;
  *pLength = 0;
  uint32_t length = 0;
  if (!CanRead(4)) return;
  uint8_t bytes[4];
  ReadLE(bytes, 4);
  length = (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
  if (!CanRead(length)) return;
  const uint32_t n = std::min(length, capacity);
  if (n != 0) std::memcpy(pBuffer, m_pBuffer + m_count, n);
  // The position moves by the full length, not by what fitted: a 10-byte block read into 4 bytes
  // stores 4 and skips 6.
  m_count += length;
  *pLength = n;
}

void tMessageAdhoc::EnableRead() {
  // Only the first call takes m_count as the size; later it is a read position, and the call just
  // rewinds to the first field.
  if (m_bWritable) m_size = m_count;
  m_bWritable = false;
  m_bExhausted = false;
  m_count = 1;
}

}  // namespace net
