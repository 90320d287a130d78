/*
 * Keeps the rows of a board query in a fixed array and opens through two load steps that fetch
 * nothing. Deliver fills the array from the front, and m_count separates filled slots from empty
 * ones. GetName and GetRank check their index against that count, not against the array's size.
 */
#include "net/tStatsViewer.h"

#include "net/tDataDesc.h"
#include "net/tDataPage.h"
#include "net/tRealm.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_statsViewerRealm("net::tStatsViewer");
}  // namespace

tStatsViewer* tStatsViewer::Create(uint64_t board, tDataDesc* pSchema, uint64_t firstRank, int32_t argument,
                                   int32_t maxResults) {
  return new (std::nothrow) tStatsViewer(board, pSchema, firstRank, argument, maxResults);
}

tStatsViewer::tStatsViewer(uint64_t board, tDataDesc* pSchema, uint64_t firstRank, int32_t argument, int32_t maxResults)
    : tCommunityTask(l_statsViewerRealm),
      m_board(board),
      m_pSchema(pSchema),
      m_firstRank(firstRank),
      m_argument(argument),
      m_maxResults(maxResults) {
  if (m_pSchema) m_pSchema->IncRef();
}

tStatsViewer::~tStatsViewer() {
  // Walks the whole array rather than m_count rows; slots never filled hold null pointers and are
  // skipped.
  for (Row& row : m_rows) {
    if (row.m_pName) row.m_pName->DecRef();
    if (row.m_pPage) row.m_pPage->DecRef();
  }
  if (m_pSchema) m_pSchema->DecRef();
}

bool tStatsViewer::IsKindOf(eClassId id) const { return id == kClass_StatsViewer || tObject::IsKindOf(id); }

// With 3 rows, indices 0 to 2 are valid and 3 gives null. The name is returned without a new
// reference.
tString* tStatsViewer::GetName(int32_t i) const { return i >= 0 && i < m_count ? m_rows[i].m_pName : nullptr; }

uint64_t tStatsViewer::GetRank(int32_t i) const { return i >= 0 && i < m_count ? m_rows[i].m_rank : 0; }

bool tStatsViewer::Deliver(tString* pName, uint64_t rank) {
  // At a count of 49 the row goes into the last slot, index 49; at 50 the call is refused.
  if (!pName || m_count >= kStatsItem_Limit) return false;
  // This reference belongs to the row and is given back in the destructor.
  pName->IncRef();
  m_rows[m_count].m_pName = pName;
  m_rows[m_count].m_rank = rank;
  ++m_count;
  return true;
}

void tStatsViewer::BeginCleanUp(int32_t result) {
  if (IsInState(kState_CleanUp)) return;
  StartCleanUp(result);
}

void tStatsViewer::OnOpenRequest() { SetStep(&tStatsViewer::Update_Init_Load); }

void tStatsViewer::Update_Init_Load() { SetStep(&tStatsViewer::Update_Wait_Load); }

void tStatsViewer::Update_Wait_Load() {
  FinishOperation();
  SetStep(&tStatsViewer::Update_Open);
}

}  // namespace net
