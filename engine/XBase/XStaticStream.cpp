#include "XBase/XStaticStream.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XStaticStream, XStaticStream, XBase, kCategory_Object, 0x62BFA672, 0xAED7, 0x48DF, 0xBE0D,
                          0x0E1E561D2A1F);
ZYM_INTERFACE_MAP(XStaticStream, ZYM_INTERFACE(IXMemoryMappedStream), ZYM_INTERFACE(IXStream),
                  ZYM_INTERFACE(IXSequentialStream));

ZRESULT XStaticStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  uint32_t left = m_nSize - m_nPosition;
  uint32_t m = count < left ? count : left;
  // The destination may overlap the stream's own buffer.
  if (m) memmove(pBuffer, m_pBuffer + m_nPosition, m);
  m_nPosition += m;
  if (pDone) *pDone = m;
  return ZYM_OK;
}

ZRESULT XStaticStream::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  ZYM_ASSERT(count <= m_nSize - m_nPosition);
  if (count) memmove(m_pBuffer + m_nPosition, pBuffer, count);
  m_nPosition += count;
  if (pDone) *pDone = count;
  return ZYM_OK;
}

ZRESULT XStaticStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  if (pPrevious) *pPrevious = m_nPosition;
  uint32_t target;
  switch (origin) {
    case kXSeekSet:
      target = (uint32_t)offset;
      break;
    case kXSeekCur:
      target = m_nPosition + (uint32_t)offset;
      break;
    case kXSeekEnd:
      target = m_nSize - (uint32_t)offset;
      break;
    default:
      return ZYM_E_SEEKORIGIN;
  }
  if (target > m_nSize) return ZYM_E_SEEKRANGE;
  m_nPosition = target;
  return ZYM_OK;
}

ZRESULT XStaticStream::SetSize(uint32_t) { return ZYM_E_NOTIMPL; }

ZRESULT XStaticStream::Stat(XStreamStats* pStats) {
  ZYM_ASSERT(pStats != nullptr);
  pStats->m_nSize = m_nSize;
  pStats->m_pName = nullptr;
  pStats->m_nKind = 2;
  return ZYM_OK;
}

ZRESULT XStaticStream::GetMapData(XMemoryMappedFileData* pData) {
  ZYM_ASSERT(pData != nullptr);
  pData->m_pData = m_pBuffer;
  pData->m_nCapacity = m_nCapacity;
  return ZYM_OK;
}

IXMemoryMappedStream* ZymCreateStaticStream(uint8_t* pBuffer, uint32_t size) {
  return ZymCreate<XStaticStream>(pBuffer, size);
}
