/*
 * Lets stream code read from and write to a caller's XString, which holds the data while the
 * stream keeps just a pointer and a byte position. Write cuts and extends the string, Read copies
 * from it, and each moves the position by the bytes handled.
 */
#include "XBase/XStringStream.h"

#include "XBase/XBaseUnit.h"
#include "XBase/XString.h"

ZYM_DEFINE_ABSTRACT_CLASS(XStringStream, XStringStream, XBase, kCategory_Object, 0x71EC8518, 0xADBF, 0x460B, 0x8836,
                          0xEF922F21678D);
ZYM_INTERFACE_MAP(XStringStream, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

XStringStream::XStringStream(XString* pString) : m_pString(pString) { ZYM_ASSERT(pString != nullptr); }

ZRESULT XStringStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  uint32_t length = m_pString->GetLength();
  // The string may have become shorter than the position; that reads as the end, with 0 bytes and
  // ZYM_OK.
  uint32_t available = m_nPosition < length ? length - m_nPosition : 0;
  uint32_t n = count < available ? count : available;
  if (n) std::memcpy(pBuffer, m_pString->c_str() + m_nPosition, n);
  m_nPosition += n;
  if (pDone) *pDone = n;
  return ZYM_OK;
}

ZRESULT XStringStream::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  // The position is tested first so that the subtraction cannot wrap.
  if (m_nPosition > XString::kMaxLength || count > XString::kMaxLength - m_nPosition) return ZYM_E_FAIL;
  // Text after the position is lost, even when count is 0: writing "XY" at 2 in "abcdef" leaves
  // "abXY".
  if (m_nPosition < m_pString->GetLength()) m_pString->Chop(m_nPosition);
  if (count) m_pString->Extend(static_cast<const char*>(pBuffer), count);
  m_nPosition += count;
  if (pDone) *pDone = count;
  return ZYM_OK;
}

ZRESULT XStringStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  if (pPrevious) *pPrevious = m_nPosition;
  // 64-bit sums cannot wrap for any 32-bit offset.
  int64_t length = m_pString->GetLength();
  int64_t target;
  switch (origin) {
    case kXSeekSet:
      target = offset;
      break;
    case kXSeekCur:
      target = (int64_t)m_nPosition + offset;
      break;
    case kXSeekEnd:
      // The offset is added here, so -3 on 10 bytes moves to 7; XStaticStream subtracts it.
      target = length + offset;
      break;
    default:
      ZymAssertFailed("unknown seek origin", __FILE__, __LINE__);
  }
  if (target < 0 || target > length) return ZYM_E_SEEKRANGE;
  m_nPosition = (uint32_t)target;
  return ZYM_OK;
}

ZRESULT XStringStream::SetSize(uint32_t size) {
  ZYM_ASSERT(size < m_pString->GetLength());
  // The position stays put, even if it now lies past the end.
  m_pString->Chop(size);
  return ZYM_OK;
}

ZRESULT XStringStream::Stat(XStreamStats* pStats) {
  if (!pStats) return ZYM_E_POINTER;
  pStats->m_nSize = m_pString->GetLength();
  pStats->m_pName = "XStringStream";
  pStats->m_nKind = 2;
  return ZYM_OK;
}
