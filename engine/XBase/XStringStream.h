// A stream over a caller's string, so that anything that writes to a stream
// can write into an XString. Usually a local object; the string must stay
// valid while the stream is used.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"

class XString;

ZYM_DECLARE_CLASS(XStringStream);

class XStringStream : public IXStream, public ZymObjectBase {
  ZYM_CLASS_NODESTROY(XStringStream);

 public:
  explicit XStringStream(XString* pString);

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  // Cuts the string at the position and appends the bytes. A string cannot
  // grow past XString::kMaxLength: such a write fails and changes nothing.
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  // The size must be below the string's length.
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

  uint32_t GetPosition() const { return m_nPosition; }

 private:
  XString* m_pString;
  uint32_t m_nPosition = 0;
};
