/*
 * Creates statistics viewers for several kinds of request. Each Init empties the handle first and
 * gives the new viewer to Hold, which opens it and takes the reference; a null viewer therefore
 * leaves the handle empty.
 */
#include "net/hStatsViewer.h"

#include "net/hClan.h"
#include "net/tDebug.h"

namespace net {

void hStatsViewer::Hold(tStatsViewer* pViewer) {
  if (!pViewer) return;
  pViewer->Open();
  Reset(pViewer);
}

void hStatsViewer::Init(uint64_t board, const hDataDesc& schema, uint64_t firstRank, int32_t maxResults) {
  Done();
  NET_ASSERT(maxResults < tStatsViewer::kStatsItem_Limit);
  // Ranks start at 1; the other Init forms pass 0 in this place because they name no first rank.
  NET_ASSERT(firstRank > 0);
  Hold(tStatsViewer::Create(board, schema.Get(), firstRank, 0, maxResults));
}

void hStatsViewer::Init(uint64_t board, const hDataDesc& schema, const hString*, int32_t count) {
  Done();
  Hold(tStatsViewer::Create(board, schema.Get(), 0, count, 0));
}

void hStatsViewer::Init(uint64_t board, const hDataDesc& schema, const hClan& clan, int32_t maxResults) {
  Done();
  if (!clan.IsValid()) return;
  Hold(tStatsViewer::Create(board, schema.Get(), 0, 1, maxResults));
}

void hStatsViewer::Init(uint64_t board, const hDataDesc& schema, const hGamer& gamer, int32_t maxResults) {
  Done();
  Hold(tStatsViewer::Create(board, schema.Get(), 0, gamer.IsValid() ? 1 : 0, maxResults));
}

}  // namespace net
