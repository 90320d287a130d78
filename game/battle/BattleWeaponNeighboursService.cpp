#include "battle/BattleWeaponNeighboursService.h"

#include "battle/SheepRound.h"
#include "battle/TermiteRound.h"

BattleWeaponNeighboursService& BattleWeaponNeighboursService::Instance() {
  static BattleWeaponNeighboursService s_instance;
  return s_instance;
}

bool BattleWeaponNeighboursService::CanRoundFireAt(Round* pRound, const XVector3& point) {
  if (pRound && pRound->GetClass()->IsA(&TermiteRound::c_class)) return TermiteRound::CanFireHere(point);
  return CourseWeaponNeighboursService::CanRoundFireAt(pRound, point);
}

void BattleWeaponNeighboursService::PassFireButtonToRound(Round* pRound, bool bDown) {
  if (pRound && pRound->GetClass()->IsA(&SheepRound::c_class)) {
    static_cast<SheepRound*>(pRound)->HandleFireButton(bDown);
    return;
  }
  CourseWeaponNeighboursService::PassFireButtonToRound(pRound, bDown);
}

void BattleWeaponNeighboursService::SetRoundSuperFlag(Round* pRound, bool bSuper) {
  if (pRound && pRound->GetClass()->IsA(&SheepRound::c_class)) {
    static_cast<SheepRound*>(pRound)->SetSuper(bSuper);
    return;
  }
  CourseWeaponNeighboursService::SetRoundSuperFlag(pRound, bSuper);
}
