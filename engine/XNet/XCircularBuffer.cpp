/*
 * Passes bytes through one block in first-in, first-out order. AddData advances only m_nWrite and
 * Remove only m_nRead; both wrap at m_nSize, and equal offsets mean empty. Copy reads through Peek
 * and consumes through Remove. Peek hands out pointers into the storage itself, so they must not
 * be used after Initialize replaces the block or after their bytes are removed and overwritten.
 */
#include "XNet/XCircularBuffer.h"

#include "XBase/ZymMemory.h"
#include "XNet/XNetUnit.h"

ZYM_DEFINE_CLASS(XCircularBuffer, XCircularBuffer, XNet, kCategory_Object, 0x2F6C81D4, 0x5A97, 0x4B3E, 0x9C20,
                 0xD71E48B6A53F);
ZYM_INTERFACE_MAP(XCircularBuffer, ZYM_INTERFACE(IXDataBuffer));

XCircularBuffer::XCircularBuffer() {
  m_pStorage = static_cast<uint8_t*>(zyMemNewAlloc(kDefaultCapacity + 1, nullptr));
  // Without storage the ring has capacity 0 and stays consistent.
  if (m_pStorage) m_nSize = kDefaultCapacity + 1;
}

XCircularBuffer::~XCircularBuffer() { zyMemFree(m_pStorage); }

ZRESULT XCircularBuffer::Initialize(uint32_t capacity, uint32_t* pOldCapacity) {
  if (pOldCapacity) *pOldCapacity = m_nSize - 1;
  // Adding 1 to this value would wrap the storage size to 0. The old capacity has been reported by
  // now, but the data is still untouched.
  if (capacity == 0xFFFFFFFFu) return ZYM_E_INVALIDARG;
  ZRESULT r = ZYM_OK;
  if (capacity + 1 != m_nSize) {
    // The new block is had before the old one goes, so a failure leaves a
    // working ring behind.
    uint8_t* pNew = static_cast<uint8_t*>(zyMemNewAlloc((size_t)capacity + 1, nullptr));
    if (pNew) {
      zyMemFree(m_pStorage);
      m_pStorage = pNew;
      m_nSize = capacity + 1;
    } else {
      r = XNET_E_BUFFERFULL;
    }
  }
  // Runs for an unchanged capacity and a failed allocation too, so both discard the data. After a
  // shrink, the old offsets could lie outside the new block.
  m_nRead = 0;
  m_nWrite = 0;
  return r;
}

uint32_t XCircularBuffer::GetDataAvailable() const {
  // Once the write position has wrapped it is the smaller one. With m_nSize 8, read 6 and write 2,
  // there are 2 + 8 - 6 = 4 bytes, at offsets 6, 7, 0 and 1.
  return m_nWrite >= m_nRead ? m_nWrite - m_nRead : m_nWrite + m_nSize - m_nRead;
}

ZRESULT XCircularBuffer::AddData(const void* pData, uint32_t count, uint32_t* pAdded) {
  uint32_t free = GetFreeSpaceAvailable();
  uint32_t m = count < free ? count : free;
  if (pAdded) *pAdded = m;
  if (m != 0) {
    ZYM_ASSERT(pData != nullptr);
    const uint8_t* pSrc = static_cast<const uint8_t*>(pData);
    uint32_t toEnd = m_nSize - m_nWrite;
    // An exact fit takes the other branch, where the second copy has length 0 and m_nWrite becomes
    // 0, so the offset stays below m_nSize. With size 8, write 6 and m 5, two bytes go to the end,
    // three to the start, and m_nWrite becomes 3.
    if (m < toEnd) {
      std::memcpy(m_pStorage + m_nWrite, pSrc, m);
      m_nWrite += m;
    } else {
      std::memcpy(m_pStorage + m_nWrite, pSrc, toEnd);
      std::memcpy(m_pStorage, pSrc + toEnd, m - toEnd);
      m_nWrite = m - toEnd;
    }
  }
  return m == count ? ZYM_OK : XNET_E_BUFFERFULL;
}

ZRESULT XCircularBuffer::Peek(const uint8_t** ppFirst, uint32_t* pFirstCount, const uint8_t** ppSecond,
                              uint32_t* pSecondCount) const {
  const uint8_t* pFirst = nullptr;
  const uint8_t* pSecond = nullptr;
  uint32_t first = 0;
  uint32_t second = 0;
  uint32_t available = GetDataAvailable();
  if (available != 0) {
    pFirst = m_pStorage + m_nRead;
    // Equality counts as reaching the end: with size 8, read 6 and 2 bytes available, the second
    // pointer is set but its count is 0.
    if (m_nRead + available >= m_nSize) {
      // The data runs to the end of the storage and goes on at its start.
      first = m_nSize - m_nRead;
      pSecond = m_pStorage;
      second = available - first;
    } else {
      first = available;
    }
  }
  if (ppFirst) *ppFirst = pFirst;
  if (pFirstCount) *pFirstCount = first;
  if (ppSecond) *ppSecond = pSecond;
  if (pSecondCount) *pSecondCount = second;
  return ZYM_OK;
}

ZRESULT XCircularBuffer::Remove(uint32_t count, uint32_t* pRemoved) {
  uint32_t available = GetDataAvailable();
  uint32_t m = count < available ? count : available;
  if (pRemoved) *pRemoved = m;
  m_nRead += m;
  // One subtraction is enough, since m_nRead and m are both below m_nSize.
  if (m_nRead >= m_nSize) m_nRead -= m_nSize;
  return m == count ? ZYM_OK : 1;
}

ZRESULT XCircularBuffer::Copy(void* pDest, uint32_t count, uint32_t* pCopied, bool bRemove) {
  uint32_t available = GetDataAvailable();
  uint32_t m = count < available ? count : available;
  if (pCopied) *pCopied = m;
  if (m != 0) {
    ZYM_ASSERT(pDest != nullptr);
    const uint8_t* pFirst;
    const uint8_t* pSecond;
    uint32_t first, second;
    Peek(&pFirst, &first, &pSecond, &second);
    uint32_t fromFirst = m < first ? m : first;
    std::memcpy(pDest, pFirst, fromFirst);
    // Skipped when the first part was enough, as the second pointer may then be null.
    if (m > fromFirst) std::memcpy(static_cast<uint8_t*>(pDest) + fromFirst, pSecond, m - fromFirst);
    if (bRemove) Remove(m, nullptr);
  }
  return m == count ? ZYM_OK : 1;
}
