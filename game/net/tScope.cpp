/*
 * Turns a function's diagnostic calls into spooled text, filtered by the realm's effective level.
 * Fail, Warn, Info and Spew differ only in threshold and header and meet in Write, which records
 * whether the line went out; Cont and Trap depend on that record.
 */
#include "net/tScope.h"

#include "net/clock.h"
#include "net/result.h"
#include "net/tDebug.h"
#include "net/tObject.h"
#include "net/tRealm.h"

namespace net {

tScope::tScope(const tObject* pObject, const tRealm& realm, const char* pFunction)
    : m_pObject(pObject), m_realm(realm), m_pFunction(pFunction) {}

// pHeader must take two strings, the object's name and then the function. At level 1, Fail and
// Warn pass while Info and Spew are dropped; a negative level silences even Fail.
void tScope::Write(int32_t threshold, const char* pHeader, const char* pFormat, va_list args) {
  const int32_t level = m_realm.GetEffectiveLevel();
  m_bLastWritten = level >= 0 && level >= threshold;
  if (!m_bLastWritten) return;
  const char* pName = m_pObject ? m_pObject->GetDebugName() : "<unnamed>";
  tDebug::SpoolF(pHeader, pName, m_pFunction);
  tDebug::SpoolF("\t...in realm %s\n", m_realm.GetName());
  tDebug::SpoolF("\t...at time %.2f\n\t...", clock::Get() * 0.001);
  tDebug::SpoolV(pFormat, args);
}

void tScope::Fail(const char* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  Write(0, "%s::%s : *** FAILURE ***\n", pFormat, args);
  va_end(args);
}

void tScope::Warn(const char* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  Write(1, "%s::%s : +++ WARNING +++\n", pFormat, args);
  va_end(args);
}

void tScope::Info(const char* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  Write(2, "%s::%s : info\n", pFormat, args);
  va_end(args);
}

void tScope::Spew(const char* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  Write(3, "%s::%s : spew\n", pFormat, args);
  va_end(args);
}

void tScope::Cont(const char* pFormat, ...) {
  if (!m_bLastWritten) return;
  va_list args;
  va_start(args, pFormat);
  tDebug::SpoolV(pFormat, args);
  va_end(args);
}

// The report appears only after a written line in the same scope, since m_bLastWritten starts out
// false; codes of 0 and above pass silently.
int32_t tScope::Trap(int32_t code) {
  // The code goes in by its name: the line reads the same whatever the
  // code's value.
  if (code < 0)
    Cont("\t...%s trapped by %s::%s in realm %s\n", result::GetName(code),
         m_pObject ? m_pObject->GetDebugName() : "<unnamed>", m_pFunction, m_realm.GetName());
  return code;
}

}  // namespace net
