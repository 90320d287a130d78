/*
 * Splits written bytes into lines and sends a formatted system time to the next stream ahead of
 * each line, while reads go straight through. A flag kept between Write calls remembers whether
 * the next byte begins a line, so text that arrives in several calls still gets one time per line.
 */
#include "XBase/XTimeStream.h"

#include <cstdio>

#include "XBase/XBaseUnit.h"
#include "XBase/ZymClock.h"

ZYM_DEFINE_ABSTRACT_CLASS(XTimeStream, XTimeStream, XBase, kCategory_Object, 0xB5784069, 0x9B9C, 0x47B0, 0x9E48,
                          0x2D7A5B1C6E03);
ZYM_INTERFACE_MAP(XTimeStream, ZYM_INTERFACE(IXSequentialStream));

XTimeStream::XTimeStream(IXSequentialStream* pNext) : m_pNext(pNext), m_format("%7d | ") {
  ZYM_ASSERT(pNext != nullptr);
}

ZRESULT XTimeStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  return m_pNext->Read(pBuffer, count, pDone);
}

ZRESULT XTimeStream::Write(const void* pBuffer, uint32_t count, uint32_t*) {
  const char* pBytes = static_cast<const char*>(pBuffer);
  uint32_t start = 0;
  while (start < count) {
    // One piece runs up to and including the next newline.
    uint32_t end = start;
    while (end < count && pBytes[end] != '\n') ++end;
    if (end < count) ++end;
    if (m_bAtLineStart) {
      // Formatted here rather than in the shared PrintF buffer, which may
      // hold the very text being written.
      char prefix[32];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      int n = std::snprintf(prefix, sizeof(prefix), m_format.c_str(), (int)ZymGetSystemTime());
#pragma GCC diagnostic pop
      if (n > 0) {
        // snprintf returns the length the full text would have had, so the count is capped at the
        // 31 characters the buffer can really hold.
        ZRESULT r = m_pNext->Write(prefix, (uint32_t)n < sizeof(prefix) ? (uint32_t)n : sizeof(prefix) - 1, nullptr);
        if (r < 0) return r;
      }
      m_bAtLineStart = false;
    }
    ZRESULT r = m_pNext->Write(pBytes + start, end - start, nullptr);
    if (r < 0) return r;
    // Writing "ab\ncd" sends a time, "ab\n", another time and "cd"; the flag is then false, so a
    // later "e\n" finishes that line without a time.
    if (pBytes[end - 1] == '\n') m_bAtLineStart = true;
    start = end;
  }
  return ZYM_OK;
}
