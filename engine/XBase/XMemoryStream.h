// A stream over a growing buffer of its own from the engine allocator. The
// buffer grows in steps of 16 KiB; with the allocate-once flag it is taken
// once and must not grow again.
#pragma once

#include "XBase/XMemoryStreamBase.h"

ZYM_DECLARE_CLASS(XMemoryStream);

class XMemoryStream : public XMemoryStreamBase {
  ZYM_CLASS(XMemoryStream);

 public:
  static constexpr uint32_t kGrowStep = 16384;

  explicit XMemoryStream(bool bAllocateOnce = false)
      : XMemoryStreamBase(nullptr, 0, 0), m_bAllocateOnce(bAllocateOnce ? 1 : 0) {}
  ~XMemoryStream() override;

  // Replaces the contents by a copy of the data (none: an empty stream) and
  // moves to the start.
  ZRESULT Open(const uint8_t* pData, uint32_t size);
  // Frees the buffer; the stream is then empty.
  void Close();

  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  // Grows the buffer to the next multiple of 16 KiB strictly above the size
  // when the size reaches the capacity; a smaller size keeps the buffer.
  ZRESULT SetSize(uint32_t size) override;

 private:
  uint8_t m_bAllocateOnce = 0;
};

// A memory stream holding a copy of the data, without a reference.
IXMemoryMappedStream* ZymCreateMemoryStream(uint8_t* pData, uint32_t size);
// An empty memory stream, without a reference.
IXMemoryMappedStream* ZymCreateMemoryStream(bool bAllocateOnce);
