// A replay stream over prepared data: the inner stream holds a sequence of
// chunks, each a u32 little-endian end offset followed by the chunk's data,
// and every read-only open of the search-path storage in replay (LAF) mode
// is served by the next chunk.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XLafStream);

class XLafStream : public IXStream, public ZymObjectBase {
  ZYM_CLASS(XLafStream);

 public:
  explicit XLafStream(IXStream* pInner = nullptr);

  // Moves to the next chunk. The current chunk must have been read whole
  // and the next chunk's end offset must be readable and not lie before its
  // data; otherwise 0x80004005 and nothing moves.
  ZRESULT NextChunk();

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  // Reports the position; a seek that would move is refused with
  // 0x90000003, since replay data is read strictly in order.
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

 private:
  ZymPtr<IXStream> m_pInner;
  // Absolute offsets in the inner stream.
  uint32_t m_nEnd = 0;
  uint32_t m_nStart = 0;
  uint32_t m_nPosition = 0;
};
