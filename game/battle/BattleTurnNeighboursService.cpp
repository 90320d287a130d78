/*
 * Routes the turn logic's requests to TargetMan and FiringRange, whose instance pointers are read
 * afresh on each call because either may be absent. Queries without the needed instance go to the
 * base service, while starting or ending the targeting then does nothing.
 */
#include "battle/BattleTurnNeighboursService.h"

#include "battle/FiringRange.h"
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
  // The pad is processed even in persistent mode, where the result is then dropped: a 1 comes back
  // as 3. Persistence is read afterwards, so a change made during processing already counts.
  const int32_t result = p->ProcessTargetInput(pTurn->m_VirtualPad);
  if (p->IsPersistent()) return 3;
  return (uint32_t)result;
}

bool BattleTurnNeighboursService::GetPracticeRangeWind(float& wind) {
  const FiringRange* p = FiringRange::c_pTheInstance;
  if (!p) return CourseTurnNeighboursService::GetPracticeRangeWind(wind);
  wind = p->GetWind();
  return true;
}

void BattleTurnNeighboursService::ForwardInputToTutorials(uint32_t time, uint32_t mask, uint32_t player) {
  CourseTurnNeighboursService::ForwardInputToTutorials(time, mask, player);
  // The range gets the same time, mask and player as the base service, whatever that one did with
  // them.
  if (FiringRange* p = FiringRange::c_pTheInstance) p->ProcessInput(time, mask, player);
}

bool BattleTurnNeighboursService::HasPracticeRange() {
  // An existing range settles the answer; the base service is asked only without one.
  return FiringRange::c_pTheInstance || CourseTurnNeighboursService::HasPracticeRange();
}

bool BattleTurnNeighboursService::IsPracticeRangeIdle() {
  const FiringRange* p = FiringRange::c_pTheInstance;
  return p ? p->GetMode() == FiringRange::kModeIdle : CourseTurnNeighboursService::IsPracticeRangeIdle();
}

bool BattleTurnNeighboursService::IsPracticeRangeMenuUp() {
  const FiringRange* p = FiringRange::c_pTheInstance;
  return p ? p->IsTipActive() : CourseTurnNeighboursService::IsPracticeRangeMenuUp();
}
