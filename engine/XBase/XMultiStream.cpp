/*
 * Passes each write on to the listed targets in order and answers the other stream calls with not
 * implemented.
 */
#include "XBase/XMultiStream.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_CLASS(XMultiStream, XMultiStream, XBase, kCategory_Object, 0x9EEB6B49, 0x8B4B, 0x497E, 0xB6EB,
                 0x0FD54518FB08);
ZYM_INTERFACE_MAP(XMultiStream, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

ZRESULT XMultiStream::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  for (uint32_t i = 0; i < m_streams.GetCount(); ++i) {
    // Each target gets the same pDone, so a later count replaces an earlier one. A failure leaves
    // earlier targets already written, and an empty list succeeds without touching pDone.
    ZRESULT r = m_streams[i]->Write(pBuffer, count, pDone);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

ZRESULT XMultiStream::Read(void*, uint32_t, uint32_t*) { return ZYM_E_NOTIMPL; }
ZRESULT XMultiStream::Seek(int32_t, int32_t, uint32_t*) { return ZYM_E_NOTIMPL; }
ZRESULT XMultiStream::SetSize(uint32_t) { return ZYM_E_NOTIMPL; }
ZRESULT XMultiStream::Stat(XStreamStats*) { return ZYM_E_NOTIMPL; }

ZRESULT XMultiStream::AddStream(IXSequentialStream* pStream) {
  // A stream listed in itself would make Write recurse without end.
  if (!pStream || pStream == static_cast<IXSequentialStream*>(this)) return ZYM_E_FAIL;
  m_streams.push_back(pStream);
  return ZYM_OK;
}

ZRESULT XMultiStream::RemoveAllStreams() {
  m_streams.ReleaseData();
  return ZYM_OK;
}
