// A byte buffer that producers add to at one end and consumers peek at,
// copy from or remove from at the other.
#pragma once

#include "XBase/IUnknown.h"

ZYM_DECLARE_GUID(IID_IXDataBuffer);

// AddData could not add every byte: the buffer is full.
constexpr ZRESULT XNET_E_BUFFERFULL = (ZRESULT)0x8007000Eu;

class IXDataBuffer : public IXTypedObject {
 public:
  // Resizes the buffer to hold capacity bytes and empties it; the old
  // capacity goes to *pOldCapacity when asked.
  virtual ZRESULT Initialize(uint32_t capacity, uint32_t* pOldCapacity) = 0;
  // Adds what fits of count bytes; the number added goes to *pAdded.
  virtual ZRESULT AddData(const void* pData, uint32_t count, uint32_t* pAdded) = 0;
  // The data as at most two contiguous parts, oldest bytes first.
  virtual ZRESULT Peek(const uint8_t** ppFirst, uint32_t* pFirstCount, const uint8_t** ppSecond,
                       uint32_t* pSecondCount) const = 0;
  // Drops up to count of the oldest bytes.
  virtual ZRESULT Remove(uint32_t count, uint32_t* pRemoved) = 0;
  // Copies up to count of the oldest bytes, and drops them when asked.
  virtual ZRESULT Copy(void* pDest, uint32_t count, uint32_t* pCopied, bool bRemove) = 0;
  virtual uint32_t GetBufferSize() const = 0;
  virtual uint32_t GetDataAvailable() const = 0;
  virtual uint32_t GetFreeSpaceAvailable() const = 0;

 protected:
  ~IXDataBuffer() = default;
};
