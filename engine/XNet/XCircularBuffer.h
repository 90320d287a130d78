// A fixed-capacity byte ring over one block of storage. One byte of the
// storage always stays free, so that a full ring and an empty ring differ:
// a ring of capacity c has c + 1 bytes of storage.
#pragma once

#include "XBase/ZymObject.h"
#include "XNet/IXDataBuffer.h"

ZYM_DECLARE_CLASS(XCircularBuffer);

class XCircularBuffer : public IXDataBuffer, public ZymObjectBase {
  ZYM_CLASS(XCircularBuffer);

 public:
  // Capacity of a new ring.
  static constexpr uint32_t kDefaultCapacity = 8192;

  XCircularBuffer();
  ~XCircularBuffer() override;

  // Fails with XNET_E_BUFFERFULL when the storage cannot be had (the ring
  // keeps its old storage, emptied) and with ZYM_E_INVALIDARG for a
  // capacity whose storage size does not fit 32 bits.
  ZRESULT Initialize(uint32_t capacity, uint32_t* pOldCapacity) override;
  // 0 when every byte was added, XNET_E_BUFFERFULL when only part (or none)
  // fitted.
  ZRESULT AddData(const void* pData, uint32_t count, uint32_t* pAdded) override;
  // With no data both parts are null and empty. The second part is set
  // when the data reaches the end of the storage.
  ZRESULT Peek(const uint8_t** ppFirst, uint32_t* pFirstCount, const uint8_t** ppSecond,
               uint32_t* pSecondCount) const override;
  // 0 when count bytes were removed, 1 when fewer were there.
  ZRESULT Remove(uint32_t count, uint32_t* pRemoved) override;
  // 0 when count bytes were copied, 1 when fewer were there.
  ZRESULT Copy(void* pDest, uint32_t count, uint32_t* pCopied, bool bRemove) override;
  // The storage size: the capacity plus one.
  uint32_t GetBufferSize() const override { return m_nSize; }
  uint32_t GetDataAvailable() const override;
  uint32_t GetFreeSpaceAvailable() const override { return m_nSize - GetDataAvailable() - 1; }

 private:
  uint8_t* m_pStorage = nullptr;
  uint32_t m_nSize = 1;
  // Offsets of the read and write positions inside the storage.
  uint32_t m_nRead = 0;
  uint32_t m_nWrite = 0;
};
