/*
 * Forwards the profile interface's calls to MemStickUtil and UserProfileMan, holding no state
 * itself; the single instance is built on the first call of Instance.
 */
#include "profile/ProfileService.h"

#include "profile/MemStickUtil.h"
#include "profile/UserProfileMan.h"

ProfileService& ProfileService::Instance() {
  static ProfileService s_instance;
  return s_instance;
}

void ProfileService::UpdateStorage() { MemStickUtil::Update(); }

TeamData* ProfileService::GetTeam(uint32_t position) {
  UserProfileMan::TeamIter iter(UserProfileMan::kDataAccess_Current);
  TeamData* pTeam = iter.Next();
  // Position 2 takes three Next calls in all; a null from Next ends the walk early.
  for (uint32_t k = 0; pTeam && k < position; ++k) pTeam = iter.Next();
  return pTeam;
}

const SchemeData* ProfileService::GetBeginnerScheme() { return UserProfileMan::GetBeginnerScheme(); }

const LandRefData* ProfileService::GetSelectedLandRef() { return UserProfileMan::GetSelectedLandRef(); }

void ProfileService::SetSelectedScheme(SchemeData* pScheme) { UserProfileMan::SetSelectedScheme(pScheme); }

PickupDataCon* ProfileService::GetPickupData() {
  return UserProfileMan::GetCurrent() ? UserProfileMan::GetPickupData() : nullptr;
}
