/*
 * Sends the layer's diagnostic text to one replaceable spooler and keeps the table of realms with
 * their levels. SpoolF formats through SpoolV, while Halt formats for itself, falls back to the
 * standard error stream and ends in a trap. None of the writers looks at a level;
 * GetEffectiveLevel only tells which one applies. The hDebug setters change this same shared
 * state, and only through a valid handle.
 */
#include "net/tDebug.h"

#include <cstdio>
#include <strings.h>

#include "net/tRealm.h"

namespace net {

namespace {
tRealm l_debugRealm("net::tDebug");

// The longest text a formatting writer hands on.
constexpr size_t kSpoolLimit = 1023;

tDebug::Spooler l_pSpooler = nullptr;
int32_t l_globalLevel = 0;

// The realm table lives for the whole program (it is trivially destroyed,
// so realms of other sources may let go of it at exit in any order).
tDebug::Realm* Realms() {
  // A table local to the function is ready at the first call, even one made while another source's
  // static objects are being set up.
  static tDebug::Realm s_realms[tDebug::kRealmLimit] = {{1, "net", tDebug::kLevelFollowGlobal}};
  return s_realms;
}
}  // namespace

tDebug::tDebug() { SetDebugName("net::debug"); }

tDebug& tDebug::Get() {
  // Never destroyed: handles may still hold it while the program ends.
  alignas(tDebug) static unsigned char s_storage[sizeof(tDebug)];
  static tDebug* s_pDebug = new (s_storage) tDebug();
  return *s_pDebug;
}

void tDebug::SpoolS(const char* pText) {
  if (l_pSpooler && pText) l_pSpooler(pText);
}

void tDebug::SpoolV(const char* pFormat, va_list args) {
  if (!l_pSpooler) return;
  char text[kSpoolLimit + 1];
  // Text that is too long is cut to 1023 characters and still written; only a formatting error
  // drops it.
  if (std::vsnprintf(text, sizeof text, pFormat, args) < 0) return;
  l_pSpooler(text);
}

void tDebug::SpoolF(const char* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  SpoolV(pFormat, args);
  va_end(args);
}

void tDebug::Halt(const char* pFormat, ...) {
  char text[kSpoolLimit + 1];
  va_list args;
  va_start(args, pFormat);
  // A formatting error leaves an empty text, so the stop still goes ahead.
  if (std::vsnprintf(text, sizeof text, pFormat, args) < 0) text[0] = '\0';
  va_end(args);
  if (l_pSpooler) {
    l_pSpooler("*** PROGRAM HALTED ***\n");
    l_pSpooler(text);
  } else {
    std::fputs("*** PROGRAM HALTED ***\n", stderr);
    std::fputs(text, stderr);
  }
  // The trap skips the normal end of the program, so buffered output has to be flushed here.
  std::fflush(stdout);
  std::fflush(stderr);
  __builtin_trap();
}

void tDebug::SetSpooler(Spooler pSpooler) { l_pSpooler = pSpooler; }
tDebug::Spooler tDebug::GetSpooler() { return l_pSpooler; }
void tDebug::SetGlobalLevel(int32_t level) { l_globalLevel = level; }
int32_t tDebug::GetGlobalLevel() { return l_globalLevel; }

tDebug::Realm* tDebug::FindRealm(const char* pName) {
  Realm* pRealms = Realms();
  for (uint32_t i = 0; i < kRealmLimit; ++i)
    if (pRealms[i].m_pName && strcasecmp(pRealms[i].m_pName, pName) == 0) return &pRealms[i];
  return nullptr;
}

tDebug::Realm* tDebug::FindOrAddRealm(const char* pName) {
  // An entry already in use is returned untouched, so a level set earlier for that name is kept.
  if (Realm* pFound = FindRealm(pName)) return pFound;
  Realm* pRealms = Realms();
  // Searches from the top down: the first new realm takes entry 63, while "net" stays at entry 0.
  int32_t i = (int32_t)kRealmLimit - 1;
  while (i >= 0 && pRealms[i].m_pName) --i;
  NET_ASSERT(0 <= i);
  pRealms[i] = {0, pName, kLevelFollowGlobal};
  return &pRealms[i];
}

int32_t tDebug::GetEffectiveLevel(const Realm& realm) {
  // With the global level at 1, a realm at 4 yields 1, while a realm at 0 keeps 0.
  return realm.m_level == kLevelFollowGlobal ? l_globalLevel : realm.m_level;
}

void hDebug::Init() { Reset(&tDebug::Get()); }

void hDebug::SetLevel(int32_t level) {
  if (IsValid()) tDebug::SetGlobalLevel(level);
}

void hDebug::SetLevel(const char* pRealm, int32_t level) {
  if (IsValid() && pRealm) tDebug::FindOrAddRealm(pRealm)->m_level = level;
}

void hDebug::SetSpooler(tDebug::Spooler pSpooler) {
  if (IsValid()) tDebug::SetSpooler(pSpooler);
}

}  // namespace net
