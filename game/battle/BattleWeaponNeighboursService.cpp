#include "battle/BattleWeaponNeighboursService.h"

#include "battle/TermiteRound.h"

BattleWeaponNeighboursService& BattleWeaponNeighboursService::Instance() {
  static BattleWeaponNeighboursService s_instance;
  return s_instance;
}

bool BattleWeaponNeighboursService::CanRoundFireAt(Round* pRound, const XVector3& point) {
  if (pRound && pRound->GetClass()->IsA(&TermiteRound::c_class)) return TermiteRound::CanFireHere(point);
  return CourseWeaponNeighboursService::CanRoundFireAt(pRound, point);
}
