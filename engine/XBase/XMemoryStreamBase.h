// What the two streams over memory (XMemoryStream over a buffer of its own,
// XStaticStream over the caller's) share: the buffer with its capacity, the
// position and the size, reading, seeking, the statistics and the map data.
// The derived stream decides how writes and sizes change the buffer, and
// where a seek from the end lands.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"

class XMemoryStreamBase : public IXMemoryMappedStream, public ZymObjectBase {
 public:
  // Reads stop at the size and never report the end of the stream; the
  // destination may overlap the buffer.
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  // The size, no name, kind 2.
  ZRESULT Stat(XStreamStats* pStats) override;
  // The buffer and its capacity.
  ZRESULT GetMapData(XMemoryMappedFileData* pData) override;

 protected:
  XMemoryStreamBase(uint8_t* pBuffer, uint32_t capacity, uint32_t size)
      : m_pBuffer(pBuffer), m_nCapacity(capacity), m_nSize(size) {}
  ~XMemoryStreamBase() override = default;

  // Seek whose target from the end (origin 2) the caller gives; the
  // position before the seek goes to pPrevious first, and a target beyond
  // the size leaves the position.
  ZRESULT SeekTo(int32_t offset, int32_t origin, uint32_t endTarget, uint32_t* pPrevious);

  uint8_t* m_pBuffer;
  uint32_t m_nCapacity;
  uint32_t m_nPosition = 0;
  uint32_t m_nSize;
};
