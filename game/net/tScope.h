// net::tScope: the short-lived record a function of the network layer makes
// to write its diagnostic lines: the realm, the function's name and the
// object it works for (or none). Each line is written only when the realm's
// level lets it through; Cont adds to the last line under the same test and
// Trap reports a failure code passing through.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace net {

class tObject;
class tRealm;

class tScope {
 public:
  tScope(const tObject* pObject, const tRealm& realm, const char* pFunction);
  tScope(const tScope&) = delete;
  tScope& operator=(const tScope&) = delete;

  // A failure (written at level 0 and above), a warning (1), information
  // (2) and spew (3): a header line with the object's debug name and the
  // function, the realm and the time, then the text.
  void Fail(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
  void Warn(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
  void Info(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
  void Spew(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
  // More text for the last line, written only when that line was.
  void Cont(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
  // Returns the code; a negative code is first reported through Cont.
  int32_t Trap(int32_t code);

 private:
  void Write(int32_t threshold, const char* pHeader, const char* pFormat, va_list args);

  const tObject* m_pObject;
  const tRealm& m_realm;
  const char* m_pFunction;
  bool m_bLastWritten = false;
};

}  // namespace net
