// net::tEventIter: a walk over a gamer's inbox. It holds a plain position,
// no reference: finish a walk before the inbox changes.
#pragma once

#include "net/hEvent.h"
#include "net/hGamer.h"

namespace net {

class tEventIter {
 public:
  // The gamer's first event (none for an empty gamer handle).
  void Init(const hGamer& gamer);
  bool Null() const { return m_pAt == nullptr; }
  // The current event (empty past the end).
  hEvent Event() const { return hEvent(m_pAt); }
  void Next() {
    if (m_pAt) m_pAt = m_pAt->GetNext();
  }

 private:
  tEvent* m_pAt = nullptr;
};

}  // namespace net
