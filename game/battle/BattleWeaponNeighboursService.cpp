/*
 * Sorts the held weapon's round by its runtime class and passes the call to that class. A round
 * that fits none of the tests, or a null one, goes on to the base service.
 */
#include "battle/BattleWeaponNeighboursService.h"

#include "battle/BunkerBusterRound.h"
#include "battle/SheepRound.h"
#include "battle/TermiteRound.h"

namespace {

// Gives null for a null round as well as for another class, so callers need only one test.
SheepRound* AsSheep(Round* p) {
  return p && p->GetClass()->IsA(&SheepRound::c_class) ? static_cast<SheepRound*>(p) : nullptr;
}

}  // namespace

BattleWeaponNeighboursService& BattleWeaponNeighboursService::Instance() {
  static BattleWeaponNeighboursService s_instance;
  return s_instance;
}

void BattleWeaponNeighboursService::PassFireButtonToRound(Round* pRound, bool bDown) {
  if (SheepRound* p = AsSheep(pRound)) {
    p->HandleFireButton(bDown);
    return;
  }
  CourseWeaponNeighboursService::PassFireButtonToRound(pRound, bDown);
}

void BattleWeaponNeighboursService::SetRoundSuperFlag(Round* pRound, bool bSuper) {
  if (SheepRound* p = AsSheep(pRound)) {
    p->SetSuper(bSuper);
    return;
  }
  if (pRound && pRound->GetClass()->IsA(&BunkerBusterRound::c_class)) {
    static_cast<BunkerBusterRound*>(pRound)->SetSuper(bSuper);
    return;
  }
  CourseWeaponNeighboursService::SetRoundSuperFlag(pRound, bSuper);
}

bool BattleWeaponNeighboursService::CanRoundFireAt(Round* pRound, const XVector3& point) {
  // Called on the class, not on this round: the verdict comes from the point, and the round only
  // selects which rule applies.
  if (pRound && pRound->GetClass()->IsA(&TermiteRound::c_class)) return TermiteRound::CanFireHere(point);
  return CourseWeaponNeighboursService::CanRoundFireAt(pRound, point);
}
