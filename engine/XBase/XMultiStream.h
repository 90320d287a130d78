// A write-only stream that copies every write to each of its target
// streams in turn; the logging uses it to send one line to several sinks.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymRefArray.h"

ZYM_DECLARE_CLASS(XMultiStream);

class XMultiStream : public IXStream, public ZymObjectBase {
  ZYM_CLASS(XMultiStream);

 public:
  // Writes to each target in order; the first failure ends the write and
  // is returned.
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

  // Appends a target with a reference (the same stream may be added twice);
  // fails for null and for the fan-out stream itself.
  ZRESULT AddStream(IXSequentialStream* pStream);
  // Releases every target.
  ZRESULT RemoveAllStreams();
  uint32_t GetStreamCount() const { return m_streams.GetCount(); }
  IXSequentialStream* GetStream(uint32_t index) const { return m_streams[index]; }

 private:
  ZymRefArray<IXSequentialStream> m_streams;
};
