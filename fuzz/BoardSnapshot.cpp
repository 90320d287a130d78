// Board snapshot files ("public:\scoreboard0.dat" to 3) as the snapshot
// view reads them from a gamer's storage: the whole file in memory, read
// into a tag, a title and ten rows, then laid out as the table and its
// numbers the view shows.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "XBase/ZymBase.h"
#include "online/WiFiBoardSnapshotViewScreen.h"

namespace BoardSnapshotFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  WiFiBoardSnapshotViewScreen::Snapshot snapshot;
  const bool bTaken = WiFiBoardSnapshotViewScreen::Read(pData, size, &snapshot);
  Fuzz::CountTaken(bTaken);
  if (!bTaken) return 0;
  const WiFiBoardSnapshotViewScreen::Columns columns = WiFiBoardSnapshotViewScreen::LayoutColumns(snapshot);
  ZYM_ASSERT(columns.count == (snapshot.bClan ? 6u : 3u));
  ZYM_ASSERT(columns.widths[1] >= 0.0f);
  size_t sum = snapshot.title.size();
  for (const WiFiBoardSnapshotViewScreen::Row& row : snapshot.rows) {
    char text[WiFiBoardSnapshotViewScreen::kFormatSize];
    for (int64_t value : {row.rank, int64_t(row.won), int64_t(row.drawn), int64_t(row.lost), row.rating}) {
      WiFiBoardSnapshotViewScreen::Format(text, value);
      ZYM_ASSERT(std::strlen(text) <= 12);
      sum += std::strlen(text);
    }
    sum += row.name.size();
  }
  volatile size_t sink = sum;
  (void)sink;
  return 0;
}

}  // namespace BoardSnapshotFuzz

ZYM_FUZZ_TARGET(BoardSnapshot, BoardSnapshotFuzz::TestOneInput, nullptr);
