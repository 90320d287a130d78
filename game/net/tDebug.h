// net::tDebug: the network layer's diagnostics. One static object,
// g_debug, holds the spooler that takes every written text, the global
// level and the table of realms (one per class of the layer, each with a
// level of its own). Scopes (tScope) write the lines; Halt is the
// layer's assertion stop. net::hDebug is the handle through which the
// frame sets levels and the spooler.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "net/hObject.h"
#include "net/tObject.h"

namespace net {

// Checks a layer invariant; a violation prints the source path, the line
// and the expression, and stops.
#define NET_ASSERT(cond) ((cond) ? (void)0 : ::net::tDebug::Halt("%s(%d) : %s\n", __FILE__, __LINE__, #cond))

class tDebug final : public tObject {
 public:
  typedef void (*Spooler)(const char* pText);

  // Realm table: 64 entries; the first, "net" at level 4, exists from the
  // first use of the table.
  static constexpr uint32_t kRealmLimit = 64;
  // The level that makes a realm follow the global level.
  static constexpr int32_t kLevelFollowGlobal = 4;

  struct Realm {
    int32_t m_refs;
    const char* m_pName;  // static lifetime, compared without regard to case
    int32_t m_level;
  };

  // The one diagnostics object ("net::debug"); never destroyed.
  static tDebug& Get();

  // Hands the text to the spooler (nothing without one).
  static void SpoolS(const char* pText);
  // Formats into at most 1023 characters first.
  static void SpoolV(const char* pFormat, va_list args);
  static void SpoolF(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
  // The assertion stop: "*** PROGRAM HALTED ***\n", then the formatted
  // text, to the spooler (and to the standard error stream when there is
  // none), then a breakpoint trap.
  [[noreturn]] static void Halt(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

  static void SetSpooler(Spooler pSpooler);
  static Spooler GetSpooler();
  static void SetGlobalLevel(int32_t level);
  static int32_t GetGlobalLevel();

  // The entry in use with the name (case ignored), or a free entry taken
  // for it at level 4 with no reference; stops at "0 <= i" when all 64 are
  // in use.
  static Realm* FindOrAddRealm(const char* pName);
  // The entry with the name, or null.
  static Realm* FindRealm(const char* pName);
  // The level that decides for the realm: its own, or the global level
  // when its own is 4.
  static int32_t GetEffectiveLevel(const Realm& realm);

  void OnFinalDecRef() override {}

 private:
  tDebug();
};

class hDebug : public hOf<tDebug> {
 public:
  // Levels: failures are written at 0 and above, warnings at 1, information
  // at 2, spew at 3; a negative level writes nothing; 4 on a realm follows
  // the global level.
  enum eLevel : int32_t {
    kLevel_Silent = -1,
    kLevel_Fail = 0,
    kLevel_Warn = 1,
    kLevel_Info = 2,
    kLevel_Spew = 3,
    kLevel_Global = 4,
  };

  // References g_debug.
  void Init();
  // The global level; nothing on an empty handle.
  void SetLevel(int32_t level);
  // One realm's level, entering the name (static text) when it is not in
  // the table yet; nothing on an empty handle.
  void SetLevel(const char* pRealm, int32_t level);
  void SetSpooler(tDebug::Spooler pSpooler);
};

}  // namespace net
