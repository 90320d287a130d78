// net::tMatchIter: a cursor over the matches a finder found.
#pragma once

#include "net/hMatch.h"

namespace net {

class hFinder;

class tMatchIter {
 public:
  // Moves to the finder's first found match (none for an empty handle)
  // and returns it.
  hMatch Init(const hFinder& finder);
  hMatch Match() const { return m_match; }
  hMatch Next();
  bool Null() const { return !m_match.IsValid(); }

 private:
  hMatch m_match;
};

}  // namespace net
