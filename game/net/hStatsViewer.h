// net::hStatsViewer: the handle of a statistics viewer, through which the
// board screens read a board's rows from a rank on, of named gamers, of a
// clan or around a gamer.
#pragma once

#include <cstdint>

#include "net/hDataDesc.h"
#include "net/hGamer.h"
#include "net/hString.h"
#include "net/hTask.h"
#include "net/tStatsViewer.h"

namespace net {

class hClan;

class hStatsViewer : public hTaskOf<tStatsViewer> {
 public:
  hStatsViewer() = default;
  explicit hStatsViewer(tStatsViewer* pViewer) : hTaskOf<tStatsViewer>(pViewer) {}

  // Each Init releases what the handle held and holds a new opened viewer
  // (empty when no memory is left).
  // Rows from the first rank (at least 1) on, at most maxResults (below
  // kStatsItem_Limit).
  void Init(uint64_t board, const hDataDesc& schema, uint64_t firstRank, int32_t maxResults);
  // Rows of the named gamers; the names are not kept.
  void Init(uint64_t board, const hDataDesc& schema, const hString* pNames, int32_t count);
  // Rows of the clan; an empty clan handle leaves the handle empty.
  void Init(uint64_t board, const hDataDesc& schema, const hClan& clan, int32_t maxResults);
  // Rows around the gamer.
  void Init(uint64_t board, const hDataDesc& schema, const hGamer& gamer, int32_t maxResults);
  // The rank of the first row; 0 without rows or for an empty handle.
  uint64_t GetTopRank() const { return Get() ? Get()->GetRank(0) : 0; }
  uint64_t GetBoardRows() const { return Get() ? Get()->GetBoardRows() : 0; }

 private:
  void Hold(tStatsViewer* pViewer);
};

}  // namespace net
