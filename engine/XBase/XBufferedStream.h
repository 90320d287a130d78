// A read-ahead layer in front of any stream: reads the inner stream in
// aligned 64 KiB blocks and serves small reads and seeks from the block it
// holds without touching the inner stream.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XBufferedStream);

class XBufferedStream : public IXStream, public ZymObjectBase {
  ZYM_CLASS(XBufferedStream);

 public:
  XBufferedStream() = default;
  ~XBufferedStream() override;

  // Sets the inner stream; it can be set once.
  void SetStream(IXStream* pInner);

  // Delivers what the inner stream has from the position on; at its end the
  // read ends with the bytes available and status 0.
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  // Moves the logical position only.
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

 private:
  // Makes the buffer hold the block that starts at inner offset b.
  ZRESULT LoadBlock(uint32_t b);

  ZymPtr<IXStream> m_pInner;
  uint32_t m_nBufferSize = 0x10000;
  uint8_t* m_pBuffer = nullptr;
  uint32_t m_nBlockOffset = 0;
  uint32_t m_nValid = 0;
  uint32_t m_nPosition = 0;
};
