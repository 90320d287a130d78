/*
 * Keeps the write end (m_size) and the read position (m_read) apart, so a written message can be
 * read back without being switched over first. The setters encode little-endian into a small array
 * and pass it to Append, which asks MakeRoom for space; the getters decode what Read hands over, a
 * field whole or not at all. Queued messages hold a reference to their successor.
 */
#include "net/tMessageInfra.h"

#include <algorithm>
#include <cstring>

#include "XBase/ZymMemory.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace net {

uint32_t tMessageInfra::c_uNumInstances = 0;

namespace {
tRealm l_messageInfraRealm("net::tMessage");

// The low byte comes first: 0x1234 in two bytes is stored as 0x34, 0x12.
void EncodeLE(uint8_t* pOut, uint64_t value, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) pOut[i] = (uint8_t)(value >> (8 * i));
}

uint64_t DecodeLE(const uint8_t* pIn, uint32_t count) {
  uint64_t value = 0;
  for (uint32_t i = 0; i < count; ++i) value |= (uint64_t)pIn[i] << (8 * i);
  return value;
}
}  // namespace

// Counted here and in the destructor, so a failed creation that deletes its object leaves the
// count right.
tMessageInfra::tMessageInfra() { ++c_uNumInstances; }

tMessageInfra::~tMessageInfra() {
  zyMemFree(m_pBuffer);
  // A long queue is let go link by link rather than by recursion.
  tMessageInfra* pNext = m_pNext;
  m_pNext = nullptr;
  while (pNext && pNext->GetRefs() == 1) {
    // The loop inherits the reference this link held, so unhooking the link does not release the
    // rest of the queue.
    tMessageInfra* pAfter = pNext->m_pNext;
    pNext->m_pNext = nullptr;
    pNext->DecRef();
    pNext = pAfter;
  }
  if (pNext) pNext->DecRef();
  --c_uNumInstances;
}

tMessageInfra* tMessageInfra::Create(uint8_t type) {
  tMessageInfra* pMessage = new (std::nothrow) tMessageInfra();
  if (!pMessage) return nullptr;
  pMessage->m_pBuffer = static_cast<uint8_t*>(zyMemAlloc(kInitialCapacity, nullptr));
  if (!pMessage->m_pBuffer) {
    delete pMessage;
    return nullptr;
  }
  pMessage->m_capacity = kInitialCapacity;
  pMessage->m_pBuffer[0] = type;
  pMessage->m_size = 1;
  pMessage->m_type = type;
  pMessage->m_bTypeCached = true;
  pMessage->m_bWritable = true;
  return pMessage;
}

tMessageInfra* tMessageInfra::CreateFromBytes(const void* pData, uint32_t size) {
  tMessageInfra* pMessage = new (std::nothrow) tMessageInfra();
  if (!pMessage) return nullptr;
  if (size != 0) {
    if (!pData) {
      delete pMessage;
      return nullptr;
    }
    pMessage->m_pBuffer = static_cast<uint8_t*>(zyMemAlloc(size, nullptr));
    if (!pMessage->m_pBuffer) {
      delete pMessage;
      return nullptr;
    }
    std::memcpy(pMessage->m_pBuffer, pData, size);
  }
  pMessage->m_capacity = size;
  pMessage->m_size = size;
  return pMessage;
}

void tMessageInfra::SetNext(tMessageInfra* pNext) {
  // The new link gains its reference before the old one loses it, in case both are the same
  // message.
  if (pNext) pNext->IncRef();
  tMessageInfra* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

bool tMessageInfra::MakeRoom(uint32_t count) {
  const uint64_t needed = (uint64_t)m_size + count;
  if (needed <= m_capacity) return true;
  tScope scope(this, l_messageInfraRealm, "MakeRoom");
  if (needed > UINT32_MAX) {
    scope.Fail("message too large\n");
    return false;
  }
  // Grows by 64, or to exactly what is needed if that is larger: with 60 of 64 bytes used, 8 more
  // give 128 and 200 more give 260. The cap still leaves room, as needed is already known to fit
  // in 32 bits.
  const uint64_t capacity = std::min<uint64_t>(std::max<uint64_t>(needed, (uint64_t)m_capacity + kGrowth), UINT32_MAX);
  uint8_t* pBuffer = static_cast<uint8_t*>(zyMemAlloc((size_t)capacity, nullptr));
  if (!pBuffer) {
    scope.Fail("out of memory\n");
    return false;
  }
  if (m_size != 0) std::memcpy(pBuffer, m_pBuffer, m_size);
  // The old buffer goes only after the copy, so a failed allocation above keeps the message whole.
  zyMemFree(m_pBuffer);
  m_pBuffer = pBuffer;
  m_capacity = (uint32_t)capacity;
  return true;
}

void tMessageInfra::Append(const void* pData, uint32_t count) {
  if (!MakeRoom(count)) return;
  std::memcpy(m_pBuffer + m_size, pData, count);
  m_size += count;
}

// A message of no bytes has m_read 1 and m_size 0; testing for that first keeps the subtraction
// from wrapping. A failed read moves nothing: with 2 bytes left Get32 fails and Get16 still
// succeeds.
bool tMessageInfra::Read(void* pOut, uint32_t count) {
  // The bound is the bytes written or received: a message looped back to
  // its writer has spare capacity whose contents mean nothing.
  if (m_read > m_size || m_size - m_read < count) return false;
  if (count != 0) std::memcpy(pOut, m_pBuffer + m_read, count);
  m_read += count;
  return true;
}

uint8_t tMessageInfra::GetType() {
  // Create fills the cache; a received message looks at its first byte on the first call only.
  if (!m_bTypeCached) {
    m_type = m_size != 0 ? m_pBuffer[0] : 0;
    m_bTypeCached = true;
  }
  return m_type;
}

void tMessageInfra::Set1(bool value) { Set8(value ? 1 : 0); }

void tMessageInfra::Set8(uint8_t value) { Append(&value, 1); }

void tMessageInfra::Set16(uint16_t value) {
  uint8_t bytes[2];
  EncodeLE(bytes, value, 2);
  Append(bytes, 2);
}

void tMessageInfra::Set32(uint32_t value) {
  uint8_t bytes[4];
  EncodeLE(bytes, value, 4);
  Append(bytes, 4);
}

void tMessageInfra::Set64(uint64_t value) {
  uint8_t bytes[8];
  EncodeLE(bytes, value, 8);
  Append(bytes, 8);
}

void tMessageInfra::SetBlob(const void* pData, uint32_t length) {
  if (length != 0 && !pData) return;
  // Room for the length field, then for the block; a block that finds no
  // room takes its length field back, so no half field is left behind.
  if (!MakeRoom(4)) return;
  Set32(length);
  // Set32 cannot fail once its room is made, so m_size has grown by exactly 4, say from 10 to 14,
  // and taking 4 back restores it.
  if (!MakeRoom(length)) {
    m_size -= 4;
    return;
  }
  if (length != 0) Append(pData, length);
}

void tMessageInfra::Get1(bool* pValue) {
  uint8_t byte = 0;
  *pValue = Read(&byte, 1) && byte != 0;
}

// A missing byte leaves the variable alone, so the caller must give it a value beforehand.
void tMessageInfra::Get8(uint8_t* pValue) {
  uint8_t byte;
  if (Read(&byte, 1)) *pValue = byte;
}

void tMessageInfra::Get16(uint16_t* pValue) {
  uint8_t bytes[2];
  if (Read(bytes, 2)) *pValue = (uint16_t)DecodeLE(bytes, 2);
}

void tMessageInfra::Get32(uint32_t* pValue) {
  uint8_t bytes[4];
  if (Read(bytes, 4)) *pValue = (uint32_t)DecodeLE(bytes, 4);
}

void tMessageInfra::Get64(uint64_t* pValue) {
  uint8_t bytes[8];
  if (Read(bytes, 8)) *pValue = DecodeLE(bytes, 8);
}

void tMessageInfra::GetBlob(void* pBuffer, uint32_t* pLength) {
  if (!pLength) return;
  const uint32_t capacity = pBuffer ? *pLength : 0;
  uint8_t bytes[4];
  if (!Read(bytes, 4)) {
    *pLength = 0;
    return;
  }
  const uint32_t length = (uint32_t)DecodeLE(bytes, 4);
  // The length was read successfully, so m_read is at most m_size and the difference cannot wrap.
  if (m_size - m_read < length) {
    // The block claims more than is there: nothing of it is read and the
    // message is read to its end.
    m_read = m_size;
    *pLength = 0;
    return;
  }
  const uint32_t n = std::min(length, capacity);
  if (n != 0) std::memcpy(pBuffer, m_pBuffer + m_read, n);
  // Bytes that did not fit are skipped too, so the next read begins at the following field.
  m_read += length;
  *pLength = n;
}

}  // namespace net
