// net::tCronyIter: a walk over a clan's members. It holds a plain
// position, no reference: finish a walk before the clan changes.
#pragma once

#include "net/hClan.h"
#include "net/hCrony.h"

namespace net {

class tCronyIter {
 public:
  // The clan's first member; an empty clan handle leaves the position as
  // it was.
  void Init(const hClan& clan);
  bool Null() const { return m_pAt == nullptr; }
  // The current member (empty past the end).
  hCrony Crony() const { return hCrony(m_pAt); }
  // Moves on; the new current member.
  hCrony Next();

 private:
  tCrony* m_pAt = nullptr;
};

}  // namespace net
