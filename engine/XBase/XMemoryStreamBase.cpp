/*
 * Reads and seeks in a buffer that the derived stream provides and sizes. Read and SeekTo never
 * move the position past the size.
 */
#include "XBase/XMemoryStreamBase.h"

#include <cstring>

ZRESULT XMemoryStreamBase::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  // The subtraction relies on the position being no greater than the size.
  uint32_t left = m_nSize - m_nPosition;
  uint32_t m = count < left ? count : left;
  if (m) memmove(pBuffer, m_pBuffer + m_nPosition, m);
  m_nPosition += m;
  // A short count is the only sign of the end.
  if (pDone) *pDone = m;
  return ZYM_OK;
}

ZRESULT XMemoryStreamBase::SeekTo(int32_t offset, int32_t origin, uint32_t endTarget, uint32_t* pPrevious) {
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
      target = endTarget;
      break;
    default:
      return ZYM_E_SEEKORIGIN;
  }
  // The size itself is a valid target. A target before the start wraps to a huge number and is
  // refused here: position 10 with offset -20 gives 4294967286.
  if (target > m_nSize) return ZYM_E_SEEKRANGE;
  m_nPosition = target;
  return ZYM_OK;
}

ZRESULT XMemoryStreamBase::Stat(XStreamStats* pStats) {
  ZYM_ASSERT(pStats != nullptr);
  pStats->m_nSize = m_nSize;
  pStats->m_pName = nullptr;
  pStats->m_nKind = 2;
  return ZYM_OK;
}

ZRESULT XMemoryStreamBase::GetMapData(XMemoryMappedFileData* pData) {
  ZYM_ASSERT(pData != nullptr);
  pData->m_pData = m_pBuffer;
  pData->m_nCapacity = m_nCapacity;
  return ZYM_OK;
}
