// A stream over a fixed buffer that belongs to the caller: it never grows,
// never frees the buffer, and a write past its end is a caller's error.
#pragma once

#include "XBase/XMemoryStreamBase.h"

ZYM_DECLARE_CLASS(XStaticStream);

class XStaticStream : public XMemoryStreamBase {
  ZYM_CLASS(XStaticStream);

 public:
  XStaticStream(uint8_t* pBuffer, uint32_t size) : XMemoryStreamBase(pBuffer, size, size) {}

  // The bytes must fit before the end of the buffer.
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  // From the end the offset counts back: Seek(3, 2) on 10 bytes moves to 7.
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
};

// A static stream over the caller's buffer, without a reference.
IXMemoryMappedStream* ZymCreateStaticStream(uint8_t* pBuffer, uint32_t size);
