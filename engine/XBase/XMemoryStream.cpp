/*
 * Holds bytes in a buffer of its own that grows as they are written. Open clears the stream and
 * copies data in, and Write extends it through SetSize, the one place that allocates. Reading and
 * the check of seek targets come from XMemoryStreamBase. Growth may move the buffer, so a pointer
 * from GetMapData must not be kept across a write, a resize or Close.
 */
#include "XBase/XMemoryStream.h"

#include "XBase/XBaseUnit.h"
#include "XBase/ZymMemory.h"

ZYM_DEFINE_ABSTRACT_CLASS(XMemoryStream, XMemoryStream, XBase, kCategory_Object, 0x3B30AB34, 0xD2B4, 0x458F, 0x9DB6,
                          0x305EDCE29770);
ZYM_INTERFACE_MAP(XMemoryStream, ZYM_INTERFACE(IXMemoryMappedStream), ZYM_INTERFACE(IXStream),
                  ZYM_INTERFACE(IXSequentialStream));

XMemoryStream::~XMemoryStream() { Close(); }

ZRESULT XMemoryStream::Open(const uint8_t* pData, uint32_t size) {
  Close();
  // Without data the size is ignored and no buffer is taken.
  if (pData) {
    ZRESULT r = SetSize(size);
    if (r < 0) return r;
    if (size) memcpy(m_pBuffer, pData, size);
  }
  m_nPosition = 0;
  return ZYM_OK;
}

void XMemoryStream::Close() {
  if (m_pBuffer) zyMemFree(m_pBuffer);
  m_pBuffer = nullptr;
  m_nCapacity = 0;
  m_nSize = 0;
  m_nPosition = 0;
}

ZRESULT XMemoryStream::SetSize(uint32_t size) {
  // A size that reaches the capacity grows the buffer to the next multiple
  // of 16 KiB strictly above it: 1 byte gives 16384, 16384 bytes 32768.
  if (size >= m_nCapacity) {
    // Size 20000 plus 16384 is 36384, which the mask cuts to 32768. The sum is done in 64 bits so
    // that sizes near the u32 limit cannot wrap.
    uint64_t capacity = ((uint64_t)size + kGrowStep) & ~(uint64_t)(kGrowStep - 1);
    if (capacity > 0xFFFFFFFFu) return ZYM_E_FAIL;
    uint8_t* pBuffer;
    if (m_bAllocateOnce) {
      // An allocate-once stream takes its buffer a single time.
      ZYM_ASSERT(m_pBuffer == nullptr);
      pBuffer = static_cast<uint8_t*>(zyMemAlloc((size_t)capacity, nullptr));
    } else {
      pBuffer = static_cast<uint8_t*>(zyMemRealloc(m_pBuffer, (size_t)capacity, nullptr));
    }
    // The fields change only after the allocation succeeded, so a failure keeps the old size and
    // capacity.
    if (!pBuffer) return ZYM_E_FAIL;
    m_pBuffer = pBuffer;
    m_nCapacity = (uint32_t)capacity;
  }
  m_nSize = size;
  return ZYM_OK;
}

// Writes all bytes or none; *pDone stays 0 on failure.
ZRESULT XMemoryStream::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  // Guards the sum below against wrapping.
  if (count > 0xFFFFFFFFu - m_nPosition) return ZYM_E_FAIL;
  uint32_t end = m_nPosition + count;
  // Overwriting inside the contents keeps the size: with size 100, 20 bytes written at 40 leave it
  // at 100.
  if (end > m_nSize) {
    ZRESULT r = SetSize(end);
    if (r < 0) return r;
  }
  if (count) memcpy(m_pBuffer + m_nPosition, pBuffer, count);
  m_nPosition = end;
  if (pDone) *pDone = count;
  return ZYM_OK;
}

ZRESULT XMemoryStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  // A seek from the end counts from the size: size 100 and offset -10 give 90.
  return SeekTo(offset, origin, m_nSize + (uint32_t)offset, pPrevious);
}

IXMemoryMappedStream* ZymCreateMemoryStream(uint8_t* pData, uint32_t size) {
  XMemoryStream* pStream = ZymCreate<XMemoryStream>(false);
  if (!pStream) return nullptr;
  if (pStream->Open(pData, size) < 0) {
    // Not referenced yet: take and drop one reference to destroy it.
    pStream->AddRef();
    pStream->Release();
    return nullptr;
  }
  return pStream;
}

IXMemoryMappedStream* ZymCreateMemoryStream(bool bAllocateOnce) { return ZymCreate<XMemoryStream>(bAllocateOnce); }
