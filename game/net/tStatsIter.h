// net::tStatsIter: a walk over the rows a statistics viewer holds. It
// keeps the viewer without a reference (hold the viewer elsewhere) and the
// index of the current row.
#pragma once

#include <cstdint>

#include "net/hStatsViewer.h"
#include "net/hString.h"

namespace net {

class tStatsIter {
 public:
  explicit tStatsIter(const hStatsViewer& viewer) : m_pViewer(viewer.Get()) {}

  // No viewer, or past the last row.
  bool Null() const { return !m_pViewer || m_index >= m_pViewer->GetCount(); }
  // The current row's name (empty when none) and rank (0 when none).
  hString GetName() const { return hString(m_pViewer ? m_pViewer->GetName(m_index) : nullptr); }
  uint64_t GetRank() const { return m_pViewer ? m_pViewer->GetRank(m_index) : 0; }
  // Moves to the next row.
  void Next() {
    if (!Null()) ++m_index;
  }

 private:
  const tStatsViewer* m_pViewer;
  int32_t m_index = 0;
};

}  // namespace net
