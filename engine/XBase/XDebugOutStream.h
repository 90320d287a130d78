// The stream behind every log line: writes go to standard output while the
// debugger-output switch g_bDebuggerOutputEnabled is on.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"

ZYM_DECLARE_CLASS(XDebugOutStream);

class XDebugOutStream : public IXStream, public ZymObjectBase {
  ZYM_CLASS(XDebugOutStream);

 public:
  // Bytes ending with a NUL are printed as one C string; others are printed
  // in pieces of at most kPieceSize bytes, each copied and NUL-terminated.
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

  static constexpr uint32_t kPieceSize = 255;
};
