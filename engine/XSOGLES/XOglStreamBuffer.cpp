#include "XSOGLES/XOglStreamBuffer.h"

bool XOglStreamBuffer::Reserve(uint32_t bytes, uint32_t* pOffset) {
  if (bytes == 0 || bytes > m_uSize) return false;
  bool bFresh = false;
  if (!m_Buffer.Bind(XOglBufferObject::kArrayTarget, &bFresh)) return false;
  const uint32_t start = (m_uHead + 15u) & ~15u;
  if (bFresh || start > m_uSize || bytes > m_uSize - start) {
    // New storage: the draws still reading the old keep it until they are
    // done, and nothing waits for them.
    XOglBufferObject::SetData(XOglBufferObject::kArrayTarget, m_uSize, nullptr, XOglBufferObject::kStreamDraw);
    if (!bFresh) ++m_uOrphans;
    m_uHead = 0;
  } else {
    m_uHead = start;
  }
  *pOffset = m_uHead;
  m_uHead += bytes;
  return true;
}

void XOglStreamBuffer::Fill(uint32_t offset, const void* pData, uint32_t bytes) {
  if (bytes != 0) XOglBufferObject::SetSubData(XOglBufferObject::kArrayTarget, offset, bytes, pData);
}

void XOglStreamBuffer::Unbind() { XOglBufferObject::Unbind(XOglBufferObject::kArrayTarget); }
