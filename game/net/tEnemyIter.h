// net::tEnemyIter: a walk over a gamer's blocked-player list. It holds a
// plain position, no reference: finish a walk before the list changes.
#pragma once

#include "net/hEnemy.h"
#include "net/hGamer.h"

namespace net {

class tEnemyIter {
 public:
  // The head of the gamer's list (none without a gamer or list).
  void Init(const hGamer& gamer);
  bool Null() const { return m_pAt == nullptr; }
  // The current entry (empty past the end).
  hEnemy Enemy() const { return hEnemy(m_pAt); }
  // Moves on; the new current entry.
  hEnemy Next();

 private:
  tEnemy* m_pAt = nullptr;
};

}  // namespace net
