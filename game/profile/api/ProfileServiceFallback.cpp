/*
 * Gives g_Profile an object that does nothing and answers null, so callers can use the slot before
 * a real service is registered, provided they check the pointers they get.
 */
#include "profile/api/ProfileServiceFallback.h"

namespace {
ProfileServiceFallback l_theProfileServiceFallback;
}  // namespace

GameInterfaceSlot<IProfileService> g_Profile("IProfileService", l_theProfileServiceFallback);

void ProfileServiceFallback::UpdateStorage() {}
TeamData* ProfileServiceFallback::GetTeam(uint32_t) { return nullptr; }
const SchemeData* ProfileServiceFallback::GetBeginnerScheme() { return nullptr; }
const LandRefData* ProfileServiceFallback::GetSelectedLandRef() { return nullptr; }
void ProfileServiceFallback::SetSelectedScheme(SchemeData*) {}
PickupDataCon* ProfileServiceFallback::GetPickupData() { return nullptr; }
