#include "XBase/XPrefixStream.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XPrefixStream, XPrefixStream, XBase, kCategory_Object, 0xFFA5CDFA, 0x0C05, 0x49A7, 0xB81B,
                          0x3A71D2E60F94);
ZYM_INTERFACE_MAP(XPrefixStream, ZYM_INTERFACE(IXSequentialStream));

XPrefixStream::XPrefixStream(IXSequentialStream* pNext) : m_pNext(pNext) {
  ZYM_ASSERT(pNext != nullptr);
  // The stream is its own text stream's output and holds a reference to
  // itself for it.
  SetTarget(this);
  AddRef();
  SetWidth(0);
  SetPrecision(6);
  SetXmlEscaping(false);
}

ZRESULT XPrefixStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  return m_pNext->Read(pBuffer, count, pDone);
}

ZRESULT XPrefixStream::Write(const void* pBuffer, uint32_t count, uint32_t*) {
  const char* pBytes = static_cast<const char*>(pBuffer);
  uint32_t start = 0;
  while (start < count) {
    // One piece runs up to and including the next newline.
    uint32_t end = start;
    while (end < count && pBytes[end] != '\n') ++end;
    if (end < count) ++end;
    if (m_bAtLineStart) {
      if (!m_prefix.IsEmpty()) {
        ZRESULT r = m_pNext->Write(m_prefix.c_str(), m_prefix.GetLength(), nullptr);
        if (r < 0) return r;
      }
      m_bAtLineStart = false;
    }
    ZRESULT r = m_pNext->Write(pBytes + start, end - start, nullptr);
    if (r < 0) return r;
    if (pBytes[end - 1] == '\n') m_bAtLineStart = true;
    start = end;
  }
  return ZYM_OK;
}
