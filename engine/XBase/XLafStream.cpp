/*
 * Splits one inner stream into chunks and shows each as a small stream of its own. NextChunk reads
 * a chunk's end offset and sets the three offsets, Read hands out bytes up to m_nEnd, and Seek can
 * only confirm the position. The offsets count from 0 at construction, so the inner stream must
 * start there and must not be moved by others. Before the first NextChunk the current chunk is
 * empty.
 */
#include "XBase/XLafStream.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XLafStream, XLafStream, XBase, kCategory_Object, 0x9AFCE7E6, 0x5103, 0x4B5E, 0xAA7C,
                          0xD1B700D7D0FF);
ZYM_INTERFACE_MAP(XLafStream, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

XLafStream::XLafStream(IXStream* pInner) : m_pInner(pInner) {}

ZRESULT XLafStream::NextChunk() {
  if (!m_pInner || m_nPosition != m_nEnd) return ZYM_E_FAIL;
  // The chunk's data would start past the offsets a u32 can express.
  if (m_nEnd > 0xFFFFFFFFu - 4) return ZYM_E_FAIL;
  uint8_t bytes[4];
  uint32_t got = 0;
  ZRESULT r = m_pInner->Read(bytes, 4, &got);
  if (r < 0 || got != 4) return ZYM_E_FAIL;
  // For a first chunk of 10 data bytes the stored end is 14: the data runs from 4 up to 14, and
  // the next end offset is read at 14.
  uint32_t end =
      (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
  uint32_t start = m_nEnd + 4;
  // An end equal to the start is an empty chunk and is accepted.
  if (end < start) return ZYM_E_FAIL;
  m_nStart = start;
  m_nPosition = start;
  m_nEnd = end;
  return ZYM_OK;
}

ZRESULT XLafStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  uint32_t left = m_nEnd - m_nPosition;
  // The cap keeps a read from running into the next chunk's end offset: with 3 bytes left, a
  // request for 8 asks the inner stream for 3.
  uint32_t m = count < left ? count : left;
  uint32_t got = 0;
  ZRESULT r = m_pInner->Read(pBuffer, m, &got);
  // The inner stream may deliver less than asked; the position follows what
  // was really read, so that it stays in step with the inner stream.
  if (got > m) got = m;
  m_nPosition += got;
  if (pDone) *pDone = got;
  return r;
}

ZRESULT XLafStream::Write(const void*, uint32_t, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  return ZYM_E_NOTIMPL;
}

ZRESULT XLafStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  if (pPrevious) *pPrevious = m_nPosition;
  bool stays = true;
  switch (origin) {
    case kXSeekSet:
      // Offsets are relative to the chunk's data: with start 4 and position 9, only offset 5 stays
      // in place.
      stays = m_nStart + (uint32_t)offset == m_nPosition;
      break;
    case kXSeekCur:
      stays = offset == 0;
      break;
    case kXSeekEnd:
      stays = m_nEnd + (uint32_t)offset == m_nPosition;
      break;
    default:
      break;
  }
  return stays ? ZYM_OK : ZYM_E_SEEKRANGE;
}

ZRESULT XLafStream::SetSize(uint32_t) { return ZYM_E_NOTIMPL; }

ZRESULT XLafStream::Stat(XStreamStats* pStats) {
  ZYM_ASSERT(pStats != nullptr);
  // The size is that of the current chunk, not of the inner stream.
  pStats->m_nSize = m_nEnd - m_nStart;
  pStats->m_pName = nullptr;
  pStats->m_nKind = 2;
  return ZYM_OK;
}
