// A stream that swallows everything written to it: writes succeed and are
// dropped, reads are not supported, the size is always 0.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"

ZYM_DECLARE_CLASS(XNullStream);

class XNullStream : public IXStream, public ZymObjectBase {
  ZYM_CLASS(XNullStream);

 public:
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;
};
