// Formatted text writer placed in front of any sequential stream: printf
// formatting and output operators for strings, numbers, truth values and
// pointers, with an optional field width, float precision and XML escaping.
#pragma once

#include <cstdarg>

#include "XBase/ZymBase.h"

class IUnknown;
class IXSequentialStream;
class XString;

class XTextStream {
 public:
  // A text stream without a target writes nowhere.
  constexpr explicit XTextStream(IXSequentialStream* pTarget = nullptr) : m_pTarget(pTarget) {}

  void SetTarget(IXSequentialStream* pTarget) { m_pTarget = pTarget; }
  IXSequentialStream* GetTarget() const { return m_pTarget; }
  void SetWidth(uint8_t width) { m_nWidth = width; }
  uint8_t GetWidth() const { return m_nWidth; }
  void SetPrecision(uint8_t precision) { m_nFlags = (uint8_t)((m_nFlags & ~0x1F) | (precision & 0x1F)); }
  uint8_t GetPrecision() const { return m_nFlags & 0x1F; }
  void SetXmlEscaping(bool on) { m_nFlags = (uint8_t)(on ? (m_nFlags | 0x20) : (m_nFlags & ~0x20)); }
  bool GetXmlEscaping() const { return (m_nFlags & 0x20) != 0; }

  XTextStream& PrintF(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
  XTextStream& VPrintF(const char* pFormat, va_list args);
  XTextStream& Repeat(uint32_t count, char c);
  // Writes raw bytes to the target; the target's status is not reported.
  XTextStream& WriteBytes(const void* pData, uint32_t count);

  // Size of the process-wide buffer PrintF formats into; longer output is
  // cut to its first kPrintFBufferSize - 1 bytes.
  static constexpr uint32_t kPrintFBufferSize = 8192;

  XTextStream& operator<<(const char* pText);
  XTextStream& operator<<(const XString& text);
  XTextStream& operator<<(bool value);
  XTextStream& operator<<(int value);
  XTextStream& operator<<(unsigned int value);
  XTextStream& operator<<(long long value);
  XTextStream& operator<<(unsigned long long value);
  XTextStream& operator<<(float value);
  XTextStream& operator<<(double value);
  XTextStream& operator<<(const void* pValue);
  XTextStream& operator<<(IUnknown* pValue);

 private:
  void WriteEscaped(const char* pText, uint32_t length);
  void WritePadded(const char* pText, int length);

  IXSequentialStream* m_pTarget;
  // Set to 10 by the owners; the operators do not consult it.
  [[maybe_unused]] uint8_t m_nNewline = 10;
  uint8_t m_nWidth = 0;
  uint8_t m_nFlags = 6;
};
