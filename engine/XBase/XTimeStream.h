// A stream that starts every line it passes on with the current system
// time in milliseconds, formatted with "%7d | ". Counted but never
// destroyed by its last release: its owner destroys it with
// ZymDestroyObject.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XTimeStream);

class XTimeStream : public IXSequentialStream, public ZymObjectBase {
  ZYM_CLASS_NODESTROY(XTimeStream);

 public:
  // The next stream must not be null.
  explicit XTimeStream(IXSequentialStream* pNext);

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  // Writes the bytes line by line, the time first at the start of each
  // line; the first failing write is returned. The done count is not set.
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;

 private:
  ZymPtr<IXSequentialStream> m_pNext;
  XString m_format;
  bool m_bAtLineStart = true;
};
