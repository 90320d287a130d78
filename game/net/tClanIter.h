// net::tClanIter: a walk over a gamer's clans. It holds a plain position,
// no reference: finish a walk before the list changes.
#pragma once

#include "net/hClan.h"
#include "net/hGamer.h"

namespace net {

class tClanIter {
 public:
  // The head of the gamer's clan list (none without a gamer or list).
  void Init(const hGamer& gamer);
  bool Null() const { return m_pAt == nullptr; }
  // The current clan (empty past the end).
  hClan Clan() const { return hClan(m_pAt); }
  void Next() {
    if (m_pAt) m_pAt = m_pAt->GetNext();
  }

 private:
  tClan* m_pAt = nullptr;
};

}  // namespace net
