#include "battle/BattleTurnNeighboursService.h"

#include "battle/TargetMan.h"
#include "turns/TurnLogic.h"

void BattleTurnNeighboursService::StartTargeting() {
  if (TargetMan* p = TargetMan::c_pTheInstance) p->StartTargeting(false);
}

void BattleTurnNeighboursService::EndTargeting() {
  if (TargetMan* p = TargetMan::c_pTheInstance) p->EndTargeting();
}

bool BattleTurnNeighboursService::IsTargetCursorActive() {
  const TargetMan* p = TargetMan::c_pTheInstance;
  return p && p->IsTargeting();
}

uint32_t BattleTurnNeighboursService::ProcessTargetCursorInput(uint32_t time, uint32_t mask, uint32_t player) {
  TargetMan* p = TargetMan::c_pTheInstance;
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!p || !pTurn || !p->IsTargeting())
    return CourseTurnNeighboursService::ProcessTargetCursorInput(time, mask, player);
  const int32_t result = p->ProcessTargetInput(pTurn->m_VirtualPad);
  if (p->IsPersistent()) return 3;
  return (uint32_t)result;
}
