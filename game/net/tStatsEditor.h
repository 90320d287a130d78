// net::tStatsEditor: writes the local gamer's record and rating to one
// statistics board. The record is a data page of the board's schema. There
// is no community server: a load reads nothing and a save sends nothing,
// so the record keeps the schema's starting values and the rating set
// here.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tDataPage;
class tGamer;

class tStatsEditor final : public tCommunityTask {
 public:
  // A closed editor of the gamer's record (both referenced) on the board,
  // loading its record when it opens when bLoad is set; null when no
  // memory is left.
  static tStatsEditor* Create(tGamer* pGamer, uint64_t board, tDataPage* pPage, bool bLoad);
  ~tStatsEditor() override;

  bool IsKindOf(eClassId id) const override;

  uint64_t GetBoard() const { return m_board; }
  int64_t GetRating() const { return m_rating; }
  void SetRating(int64_t rating) { m_rating = rating; }
  tDataPage* GetDataPage() const { return m_pPage; }
  int32_t GetSaveMode() const { return m_mode; }
  uint64_t GetClanId() const { return m_clanId; }

  // Open only: stores the mode and the clan id (0 without a clan), then
  // Open again after two steps.
  void Save(int32_t mode, uint64_t clanId);

 private:
  tStatsEditor(tGamer* pGamer, uint64_t board, tDataPage* pPage, bool bLoad);

  // Cleaned up again even when closed.
  void BeginCleanUp(int32_t result) override;
  void OnOpenRequest() override;
  void Update_Init_Load();
  void Update_Wait_Load();
  void Update_Init_Save();
  void Update_Wait_Save();

  tGamer* m_pGamer;
  uint64_t m_board;
  int64_t m_rating = 0;
  tDataPage* m_pPage;
  int32_t m_mode;
  uint64_t m_clanId = 0;
};

}  // namespace net
