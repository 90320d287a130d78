// net::tStatsViewer: reads rows of a statistics board: from a rank on, of
// named gamers, of a clan or around a gamer. There is no community server:
// no rows arrive, so a viewer opens with none and a board of no rows.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tDataDesc;
class tDataPage;
class tString;

class tStatsViewer final : public tCommunityTask {
 public:
  // The most rows a viewer holds.
  static constexpr int32_t kStatsItem_Limit = 50;

  // A closed viewer of the board over the schema (referenced), with the
  // query's first rank (rank queries; else 0), its argument (the number of
  // names, 1 for a clan or gamer query, 0 for a rank query) and the most
  // rows asked for; null when no memory is left.
  static tStatsViewer* Create(uint64_t board, tDataDesc* pSchema, uint64_t firstRank, int32_t argument,
                              int32_t maxResults);
  ~tStatsViewer() override;

  bool IsKindOf(eClassId id) const override;

  uint64_t GetBoard() const { return m_board; }
  uint64_t GetBoardRows() const { return m_boardRows; }
  uint64_t GetFirstRank() const { return m_firstRank; }
  int32_t GetArgument() const { return m_argument; }
  int32_t GetMaxResults() const { return m_maxResults; }
  int32_t GetCount() const { return m_count; }
  // The row's name, or null outside 0 to count-1.
  tString* GetName(int32_t i) const;
  // The row's rank, or 0 outside 0 to count-1.
  uint64_t GetRank(int32_t i) const;
  // Appends a row of that name and rank (what a server's answer would
  // bring; nothing in this system does, tests use it); false when the rows
  // are full or the name is empty.
  bool Deliver(tString* pName, uint64_t rank);
  // Sets the board's row count (what a server's answer would bring; tests
  // use it).
  void DeliverBoardRows(uint64_t rows) { m_boardRows = rows; }

 private:
  tStatsViewer(uint64_t board, tDataDesc* pSchema, uint64_t firstRank, int32_t argument, int32_t maxResults);

  // Cleaned up again even when closed.
  void BeginCleanUp(int32_t result) override;
  void OnOpenRequest() override;
  void Update_Init_Load();
  void Update_Wait_Load();

  struct Row {
    tString* m_pName = nullptr;
    uint64_t m_rank = 0;
    tDataPage* m_pPage = nullptr;
  };

  uint64_t m_board;
  uint64_t m_boardRows = 0;
  tDataDesc* m_pSchema;
  uint64_t m_firstRank;
  int32_t m_argument;
  int32_t m_count = 0;
  Row m_rows[kStatsItem_Limit];
  int32_t m_maxResults;
};

}  // namespace net
