/*
 * Runs the load and the save of a statistics record as chains of two steps. Opening with a load
 * goes through Update_Init_Load and Update_Wait_Load, Save through the matching pair, and both
 * chains end in FinishOperation and Update_Open. Both share m_mode, which starts as the load flag
 * and is later overwritten by Save.
 */
#include "net/tStatsEditor.h"

#include "net/tDataPage.h"
#include "net/tGamer.h"
#include "net/tRealm.h"

namespace net {

namespace {
tRealm l_statsEditorRealm("net::tStatsEditor");
}  // namespace

tStatsEditor* tStatsEditor::Create(tGamer* pGamer, uint64_t board, tDataPage* pPage, bool bLoad) {
  return new (std::nothrow) tStatsEditor(pGamer, board, pPage, bLoad);
}

tStatsEditor::tStatsEditor(tGamer* pGamer, uint64_t board, tDataPage* pPage, bool bLoad)
    : tCommunityTask(l_statsEditorRealm), m_pGamer(pGamer), m_board(board), m_pPage(pPage), m_mode(bLoad ? 1 : 0) {
  if (m_pGamer) m_pGamer->IncRef();
  if (m_pPage) m_pPage->IncRef();
  SetDebugName("0x%.8X %u", (unsigned)(uintptr_t)this, (unsigned)(board & 0xFFFFFFFFu));
}

tStatsEditor::~tStatsEditor() {
  if (m_pPage) m_pPage->DecRef();
  if (m_pGamer) m_pGamer->DecRef();
}

bool tStatsEditor::IsKindOf(eClassId id) const { return id == kClass_StatsEditor || tObject::IsKindOf(id); }

void tStatsEditor::BeginCleanUp(int32_t result) {
  // A second request during clean-up stops here, so its result is dropped.
  if (IsInState(kState_CleanUp)) return;
  StartCleanUp(result);
}

void tStatsEditor::Save(int32_t mode, uint64_t clanId) {
  // When the operation is refused, the mode and clan id of the previous save stay in place.
  if (!StartOperation("Save", kNeed_Open, &tStatsEditor::Update_Init_Save)) return;
  m_mode = mode;
  m_clanId = clanId;
}

void tStatsEditor::OnOpenRequest() {
  // Still the constructor's value at the first opening: 1 takes the load steps, 0 opens at once.
  if (m_mode) {
    SetStep(&tStatsEditor::Update_Init_Load);
    return;
  }
  SetStates(kState_Open);
  SetStep(&tStatsEditor::Update_Open);
}

void tStatsEditor::Update_Init_Load() { SetStep(&tStatsEditor::Update_Wait_Load); }

void tStatsEditor::Update_Wait_Load() {
  FinishOperation();
  SetStep(&tStatsEditor::Update_Open);
}

void tStatsEditor::Update_Init_Save() { SetStep(&tStatsEditor::Update_Wait_Save); }

void tStatsEditor::Update_Wait_Save() {
  FinishOperation();
  SetStep(&tStatsEditor::Update_Open);
}

}  // namespace net
