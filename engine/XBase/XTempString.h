// A fixed-size stack buffer filled with printf-style formatting, used for
// short-lived formatted text. Formatting is bounded: longer text is cut.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "XBase/ZymBase.h"

template <unsigned N>
class XTempString {
 public:
  XTempString() { m_text[0] = 0; }
  explicit XTempString(const char* pFormat, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(m_text, N, pFormat, args);
    va_end(args);
  }
  XTempString& Set(const char* pFormat, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(m_text, N, pFormat, args);
    va_end(args);
    return *this;
  }
  operator const char*() const { return m_text; }
  const char* c_str() const { return m_text; }

 private:
  char m_text[N];
};
