/*
 * Adds writing and seeking to XMemoryStreamBase for a buffer of fixed size; bytes go straight into
 * the caller's memory at the current position, which each write moves on.
 */
#include "XBase/XStaticStream.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XStaticStream, XStaticStream, XBase, kCategory_Object, 0x62BFA672, 0xAED7, 0x48DF, 0xBE0D,
                          0x0E1E561D2A1F);
ZYM_INTERFACE_MAP(XStaticStream, ZYM_INTERFACE(IXMemoryMappedStream), ZYM_INTERFACE(IXStream),
                  ZYM_INTERFACE(IXSequentialStream));

ZRESULT XStaticStream::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  ZYM_ASSERT(count <= m_nSize - m_nPosition);
  // memmove, because the source may lie in the same buffer and overlap the target.
  if (count) memmove(m_pBuffer + m_nPosition, pBuffer, count);
  m_nPosition += count;
  if (pDone) *pDone = count;
  return ZYM_OK;
}

ZRESULT XStaticStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  return SeekTo(offset, origin, m_nSize - (uint32_t)offset, pPrevious);
}

// The buffer cannot be resized, so the call is refused whatever the size.
ZRESULT XStaticStream::SetSize(uint32_t) { return ZYM_E_NOTIMPL; }

IXMemoryMappedStream* ZymCreateStaticStream(uint8_t* pBuffer, uint32_t size) {
  return ZymCreate<XStaticStream>(pBuffer, size);
}
