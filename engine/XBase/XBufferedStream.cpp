/*
 * Keeps one block of the inner stream in memory and copies reads out of it. Read derives the block
 * start from the logical position and has LoadBlock fetch that block, crossing into further blocks
 * as needed. Seek changes only m_nPosition, so the inner stream's own position matters solely when
 * a block is loaded. SetStream must come before any read, and writing is refused.
 */
#include "XBase/XBufferedStream.h"

#include "XBase/XBaseUnit.h"
#include "XBase/ZymMemory.h"

ZYM_DEFINE_CLASS(XBufferedStream, XBufferedStream, XBase, kCategory_Object, 0x2EF39E8A, 0x5B5F, 0x432B, 0x805D,
                 0x842C45D8330D);
ZYM_INTERFACE_MAP(XBufferedStream, ZYM_INTERFACE(IXStream));

XBufferedStream::~XBufferedStream() {
  if (m_pBuffer) zyMemFree(m_pBuffer);
  m_pBuffer = nullptr;
}

void XBufferedStream::SetStream(IXStream* pInner) {
  // A second stream would be served from the block and position of the first.
  ZYM_ASSERT(!m_pInner);
  m_pInner = pInner;
}

ZRESULT XBufferedStream::LoadBlock(uint32_t b) {
  if (!m_pBuffer) {
    m_pBuffer = static_cast<uint8_t*>(zyMemAlloc(m_nBufferSize, nullptr));
    if (!m_pBuffer) return ZYM_E_FAIL;
  }
  // m_nBlockOffset starts at 0, so the offset alone would make an empty buffer pass for block 0;
  // m_nValid tells them apart.
  if (b == m_nBlockOffset && m_nValid != 0) return ZYM_OK;
  // The inner stream takes signed offsets.
  if (b > 0x7FFFFFFFu) return ZYM_E_SEEKRANGE;
  // Whatever happens below, the old block is gone.
  m_nValid = 0;
  // A seek by 0 only asks where the inner stream stands. In sequential reading it is already at b,
  // and the real seek is saved.
  uint32_t p = 0;
  ZRESULT r = m_pInner->Seek(0, kXSeekCur, &p);
  if (r < 0) return r;
  if (p != b) {
    r = m_pInner->Seek((int32_t)b, kXSeekSet, nullptr);
    if (r < 0) return r;
  }
  uint32_t got = 0;
  r = m_pInner->Read(m_pBuffer, m_nBufferSize, &got);
  m_nBlockOffset = b;
  m_nValid = got > m_nBufferSize ? m_nBufferSize : got;
  return r;
}

ZRESULT XBufferedStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  ZYM_ASSERT(m_pInner);
  uint8_t* pOut = static_cast<uint8_t*>(pBuffer);
  uint32_t done = 0;
  ZRESULT status = ZYM_OK;
  while (done < count) {
    // The mask needs a power-of-two buffer size. Position 0x12345 gives block 0x10000 and offset
    // 0x2345 within it.
    uint32_t b = m_nPosition & ~(m_nBufferSize - 1);
    ZRESULT r = LoadBlock(b);
    // End of stream is no error here, since the last block is usually short and its bytes still
    // count. On other failures, bytes already copied are still reported.
    if (r < 0 && r != ZYM_E_ENDOFSTREAM) {
      status = r;
      break;
    }
    // A position past the bytes the block holds (beyond the end of the inner
    // stream) delivers nothing.
    uint32_t inBlock = m_nPosition - b;
    uint32_t avail = inBlock < m_nValid ? m_nValid - inBlock : 0;
    uint32_t wanted = count - done;
    uint32_t m = wanted < avail ? wanted : avail;
    if (m == 0) break;
    memcpy(pOut + done, m_pBuffer + inBlock, m);
    m_nPosition += m;
    done += m;
  }
  if (pDone) *pDone = done;
  return status;
}

ZRESULT XBufferedStream::Write(const void*, uint32_t, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  return ZYM_E_NOTIMPL;
}

ZRESULT XBufferedStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  if (pPrevious) *pPrevious = m_nPosition;
  switch (origin) {
    case kXSeekCur:
      // Unsigned addition lets a negative offset move back: 0x100 with -16 gives 0xF0. No range is
      // checked here; an unreachable position shows up in the next Read.
      m_nPosition += (uint32_t)offset;
      return ZYM_OK;
    case kXSeekEnd: {
      ZYM_ASSERT(m_pInner);
      XStreamStats stats;
      ZRESULT r = m_pInner->Stat(&stats);
      if (r < 0) return r;
      m_nPosition = stats.m_nSize + (uint32_t)offset;
      return ZYM_OK;
    }
    case kXSeekSet:
      m_nPosition = (uint32_t)offset;
      return ZYM_OK;
    default:
      return ZYM_E_INVALIDARG;
  }
}

ZRESULT XBufferedStream::SetSize(uint32_t size) {
  ZYM_ASSERT(m_pInner);
  return m_pInner->SetSize(size);
}

ZRESULT XBufferedStream::Stat(XStreamStats* pStats) {
  ZYM_ASSERT(m_pInner);
  return m_pInner->Stat(pStats);
}
