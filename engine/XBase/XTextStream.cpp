/*
 * Turns text, numbers and pointers into bytes for a target stream. Each operator formats into a
 * local buffer or takes the text as it stands, and all output ends in WriteBytes. XML escaping
 * applies to the text operators but not to PrintF, Repeat or the numbers. The field width and
 * precision are read here and not reset, so they hold for later values too.
 */
#include "XBase/XTextStream.h"

#include <cinttypes>
#include <cstdio>

#include "XBase/IXStream.h"
#include "XBase/XString.h"
#include "XBase/ZymMemory.h"

namespace {

// The buffer every PrintF formats into. Text streams are used by the game
// thread only, so one buffer serves them all.
char s_printfBuffer[XTextStream::kPrintFBufferSize];

// Replacement of a character under XML escaping, or null when it stays.
const char* XmlEntity(char c, uint32_t* pLength) {
  switch (c) {
    case '<':
      *pLength = 4;
      return "&lt;";
    case '>':
      *pLength = 4;
      return "&gt;";
    case '"':
      *pLength = 6;
      return "&quot;";
    case '\'':
      *pLength = 6;
      return "&apos;";
    case '&':
      *pLength = 5;
      return "&amp;";
    // Length 1 lets WriteEscaped add up the sizes without treating unchanged characters apart.
    default:
      *pLength = 1;
      return nullptr;
  }
}

}  // namespace

XTextStream& XTextStream::WriteBytes(const void* pData, uint32_t count) {
  // Without a target the output is dropped, so callers need no test of their own. The result of
  // Write is not passed on.
  if (m_pTarget && count != 0) m_pTarget->Write(pData, count, nullptr);
  return *this;
}

XTextStream& XTextStream::PrintF(const char* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  VPrintF(pFormat, args);
  va_end(args);
  return *this;
}

XTextStream& XTextStream::VPrintF(const char* pFormat, va_list args) {
  int n = std::vsnprintf(s_printfBuffer, sizeof(s_printfBuffer), pFormat, args);
  // Covers both a formatting error and empty output.
  if (n <= 0) return *this;
  // Output that does not fit is cut at the end of the buffer.
  uint32_t length = (uint32_t)n < sizeof(s_printfBuffer) ? (uint32_t)n : (uint32_t)sizeof(s_printfBuffer) - 1;
  // The target has to be done with the bytes when Write returns, as the next PrintF on any text
  // stream overwrites them.
  return WriteBytes(s_printfBuffer, length);
}

XTextStream& XTextStream::Repeat(uint32_t count, char c) {
  char piece[64];
  std::memset(piece, c, sizeof(piece));
  // Writes in pieces of up to 64 bytes: a count of 150 goes out as 64, 64 and 22.
  while (count > 0) {
    uint32_t n = count < sizeof(piece) ? count : (uint32_t)sizeof(piece);
    WriteBytes(piece, n);
    count -= n;
  }
  return *this;
}

void XTextStream::WriteEscaped(const char* pText, uint32_t length) {
  uint32_t escapedLength = 0;
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t n;
    XmlEntity(pText[i], &n);
    escapedLength += n;
  }
  // Every entity is longer than the character it replaces, so equal lengths mean that nothing
  // needs escaping and the text can go out without a copy.
  if (escapedLength == length) {
    WriteBytes(pText, length);
    return;
  }
  // Sized by the first pass: "a<b" needs 1 + 4 + 1 = 6 bytes. There is no NUL, as the bytes are
  // written by count. If the allocation fails, nothing is written.
  char* pEscaped = static_cast<char*>(zyMemAlloc(escapedLength, nullptr));
  if (!pEscaped) return;
  char* p = pEscaped;
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t n;
    if (const char* pEntity = XmlEntity(pText[i], &n)) {
      std::memcpy(p, pEntity, n);
      p += n;
    } else {
      *p++ = pText[i];
    }
  }
  WriteBytes(pEscaped, escapedLength);
  zyMemFree(pEscaped);
}

void XTextStream::WritePadded(const char* pText, int length) {
  // The length comes straight from snprintf, which is negative on an error.
  if (length < 0) return;
  // Pads on the left: 42 in a width of 5 gets three spaces. A longer number is written in full.
  if (length < m_nWidth) Repeat((uint32_t)(m_nWidth - length), ' ');
  WriteBytes(pText, (uint32_t)length);
}

XTextStream& XTextStream::operator<<(const char* pText) {
  if (!pText) return *this;
  uint32_t length = (uint32_t)std::strlen(pText);
  if (GetXmlEscaping())
    WriteEscaped(pText, length);
  else
    WriteBytes(pText, length);
  return *this;
}

XTextStream& XTextStream::operator<<(const XString& text) {
  if (GetXmlEscaping())
    WriteEscaped(text.c_str(), text.GetLength());
  else
    WriteBytes(text.c_str(), text.GetLength());
  return *this;
}

// The chosen literal is a const char*, so this goes to the text operator and not back to this one.
XTextStream& XTextStream::operator<<(bool value) { return *this << (value ? "true" : "false"); }

XTextStream& XTextStream::operator<<(int value) {
  char text[16];
  WritePadded(text, std::snprintf(text, sizeof(text), "%d", value));
  return *this;
}

XTextStream& XTextStream::operator<<(unsigned int value) {
  char text[16];
  WritePadded(text, std::snprintf(text, sizeof(text), "%u", value));
  return *this;
}

XTextStream& XTextStream::operator<<(long long value) {
  char text[24];
  int n = std::snprintf(text, sizeof(text), "%lld", value);
  // 64-bit integers ignore the field width, unlike int and unsigned int. The longest, with 20
  // characters, fits with its NUL.
  if (n > 0) WriteBytes(text, (uint32_t)n);
  return *this;
}

XTextStream& XTextStream::operator<<(unsigned long long value) {
  char text[24];
  int n = std::snprintf(text, sizeof(text), "%llu", value);
  if (n > 0) WriteBytes(text, (uint32_t)n);
  return *this;
}

XTextStream& XTextStream::operator<<(float value) { return *this << (double)value; }

XTextStream& XTextStream::operator<<(double value) {
  // Room for the widest double (309 digits before the point) at the
  // greatest precision (31), or the greatest field width (255).
  char text[352];
  // snprintf does the padding itself here: 3.14159 with width 8 and precision 2 becomes four
  // spaces and "3.14".
  int n = std::snprintf(text, sizeof(text), "%*.*f", (int)m_nWidth, (int)GetPrecision(), value);
  if (n > 0) WriteBytes(text, (uint32_t)n < sizeof(text) ? (uint32_t)n : (uint32_t)sizeof(text) - 1);
  return *this;
}

XTextStream& XTextStream::operator<<(const void* pValue) {
  char text[24];
  // Eight hex digits are the minimum, so 0x1234 prints as 0x00001234; a larger address prints in
  // full.
  int n = std::snprintf(text, sizeof(text), "0x%08" PRIxPTR, (uintptr_t)pValue);
  if (n > 0) WriteBytes(text, (uint32_t)n);
  return *this;
}

// Prints the address without calling the object. The cast selects the const void* operator;
// without it this one would call itself.
XTextStream& XTextStream::operator<<(IUnknown* pValue) { return *this << static_cast<const void*>(pValue); }
