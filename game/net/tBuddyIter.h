// net::tBuddyIter: a walk over a gamer's buddy list. It holds a plain
// position, no reference: finish a walk before the list changes.
#pragma once

#include "net/hBuddy.h"
#include "net/hGamer.h"

namespace net {

class tBuddyIter {
 public:
  // The head of the gamer's buddy list (none without a gamer or list).
  void Init(const hGamer& gamer);
  bool Null() const { return m_pAt == nullptr; }
  // The current buddy (empty past the end).
  hBuddy Buddy() const { return hBuddy(m_pAt); }
  // Moves on; the new current buddy.
  hBuddy Next();

 private:
  tBuddy* m_pAt = nullptr;
};

}  // namespace net
