/*
 * Accepts writes and seeks while keeping neither bytes nor a position, so no call changes any
 * state.
 */
#include "XBase/XNullStream.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_CLASS(XNullStream, XNullStream, XBase, kCategory_Object, 0x13A93989, 0xF3B0, 0x4CF0, 0xA382, 0xA95C5FF7A6DC);
ZYM_INTERFACE_MAP(XNullStream, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

ZRESULT XNullStream::Read(void*, uint32_t, uint32_t*) { return ZYM_E_NOTIMPL; }

ZRESULT XNullStream::Write(const void*, uint32_t count, uint32_t* pDone) {
  // Reports the full count, so a caller comparing it with its request sees no short write.
  if (pDone) *pDone = count;
  return ZYM_OK;
}

ZRESULT XNullStream::Seek(int32_t, int32_t, uint32_t* pPrevious) {
  // The previous position is 0 even after writes.
  if (pPrevious) *pPrevious = 0;
  return ZYM_OK;
}

ZRESULT XNullStream::SetSize(uint32_t) { return ZYM_OK; }

ZRESULT XNullStream::Stat(XStreamStats* pStats) {
  if (!pStats) return ZYM_E_POINTER;
  pStats->m_nSize = 0;
  pStats->m_pName = "null";
  pStats->m_nKind = 2;
  return ZYM_OK;
}
