/*
 * Walks a finder's matches one handle at a time; an empty handle ends the walk, and Next keeps it
 * empty.
 */
#include "net/tMatchIter.h"

#include "net/hFinder.h"
#include "net/tFinder.h"

namespace net {

hMatch tMatchIter::Init(const hFinder& finder) {
  m_match = finder.Get() ? finder.Get()->GetHead() : nullptr;
  return m_match;
}

hMatch tMatchIter::Next() {
  m_match = m_match.Get() ? m_match.Get()->GetNext() : nullptr;
  return m_match;
}

}  // namespace net
