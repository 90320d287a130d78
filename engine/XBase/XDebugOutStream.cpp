/*
 * Prints written bytes on standard output through fputs, which needs NUL-terminated text. Write
 * therefore hands the caller's buffer straight on when it ends with a NUL, and otherwise copies it
 * through a small local array. Nothing is kept between calls, and the other stream operations
 * answer ZYM_E_NOTIMPL.
 */
#include "XBase/XDebugOutStream.h"

#include <cstdio>

#include "XBase/XBaseUnit.h"
#include "XBase/ZymLogging.h"

ZYM_DEFINE_CLASS(XDebugOutStream, XDebugOutStream, XBase, kCategory_Object, 0xC3D82572, 0xE2BB, 0x4EEB, 0x853A,
                 0x4F2E9B07D1C6);
ZYM_INTERFACE_MAP(XDebugOutStream, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

ZRESULT XDebugOutStream::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  if (!g_bDebuggerOutputEnabled) return ZYM_OK;
  if (pDone) *pDone = count;
  if (count == 0) return ZYM_OK;
  const char* pBytes = static_cast<const char*>(pBuffer);
  // The zero-count return above keeps this index from wrapping below zero.
  if (pBytes[count - 1] == '\0') {
    std::fputs(pBytes, stdout);
    return ZYM_OK;
  }
  char piece[kPieceSize + 1];
  // With pieces of 255 bytes, a count of 600 goes out as 255, 255 and 90.
  for (uint32_t start = 0; start < count; start += kPieceSize) {
    uint32_t n = count - start < kPieceSize ? count - start : kPieceSize;
    std::memcpy(piece, pBytes + start, n);
    piece[n] = '\0';
    std::fputs(piece, stdout);
  }
  return ZYM_OK;
}

ZRESULT XDebugOutStream::Read(void*, uint32_t, uint32_t*) { return ZYM_E_NOTIMPL; }
ZRESULT XDebugOutStream::Seek(int32_t, int32_t, uint32_t*) { return ZYM_E_NOTIMPL; }
ZRESULT XDebugOutStream::SetSize(uint32_t) { return ZYM_E_NOTIMPL; }
ZRESULT XDebugOutStream::Stat(XStreamStats*) { return ZYM_E_NOTIMPL; }
