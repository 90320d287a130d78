// net::tRealm: a reference to one entry of the diagnostics' realm table.
// Each source of the layer owns one for its class, made at program start,
// and its scopes write through it; the realm's level decides which lines
// appear.
#pragma once

#include "net/tDebug.h"

namespace net {

class tRealm {
 public:
  // Finds the entry with the name or takes a free one (level 4) and adds
  // a reference. The name must have static lifetime.
  explicit tRealm(const char* pName);
  // Removes the reference; stops at "0 < m_realm->m_refs".
  ~tRealm();
  tRealm(const tRealm&) = delete;
  tRealm& operator=(const tRealm&) = delete;

  const char* GetName() const { return m_realm->m_pName; }
  int32_t GetLevel() const { return m_realm->m_level; }
  void SetLevel(int32_t level) { m_realm->m_level = level; }
  // The realm's level, or the global level while the realm's is 4.
  int32_t GetEffectiveLevel() const { return tDebug::GetEffectiveLevel(*m_realm); }

 private:
  tDebug::Realm* m_realm;
};

}  // namespace net
