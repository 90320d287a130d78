// A text stream that writes a line prefix in front of every line it passes
// on to its next stream. It is its own text stream's target, so writers use
// it through its XTextStream face. Counted but never destroyed by its last
// release: its owner destroys it with ZymDestroyObject.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XPrefixStream);

class XPrefixStream : public IXSequentialStream, public ZymObjectBase, public XTextStream {
  ZYM_CLASS_NODESTROY(XPrefixStream);

 public:
  // The next stream must not be null.
  explicit XPrefixStream(IXSequentialStream* pNext);

  void SetLinePrefix(const XString& prefix) { m_prefix = prefix; }
  const XString& GetLinePrefix() const { return m_prefix; }
  IXSequentialStream* GetNextStream() const { return m_pNext; }
  bool IsAtLineStart() const { return m_bAtLineStart; }

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  // Writes the bytes line by line, the prefix first at the start of each
  // line; the first failing write is returned. The done count is not set.
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;

 private:
  ZymPtr<IXSequentialStream> m_pNext;
  XString m_prefix;
  bool m_bAtLineStart = true;
};
