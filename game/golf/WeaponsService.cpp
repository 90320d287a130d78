#include "golf/WeaponsService.h"

#include "golf/Round.h"
#include "golf/WeaponMan.h"

WeaponsService& WeaponsService::Instance() {
  static WeaponsService s_instance;
  return s_instance;
}

uint32_t WeaponsService::GetCurrentClub() {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentClub() : WeaponsFallback::GetCurrentClub();
}

int32_t WeaponsService::GetGolfBallTrackableId() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  const Round* pRound = pMan ? pMan->GetRuvaRound() : nullptr;
  return pRound ? (int32_t)pRound->m_Trackable.GetID() : WeaponsFallback::GetGolfBallTrackableId();
}
