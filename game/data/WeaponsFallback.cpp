/*
 * Supplies the object g_Weapons is constructed with, giving fixed, stateless answers to weapon and
 * golf queries.
 */
#include "data/WeaponsFallback.h"

namespace {
WeaponsFallback l_theWeaponsFallback;
}  // namespace

GameInterfaceSlot<IWeapons> g_Weapons("IWeapons", l_theWeaponsFallback);

uint32_t WeaponsFallback::GetCurrentClub() { return 4; }
int32_t WeaponsFallback::GetGolfBallTrackableId() { return -1; }
// Leaves the state argument unwritten, so callers must test the result first.
bool WeaponsFallback::GetShotRound(eShotRound, RoundState&) { return false; }
bool WeaponsFallback::GetFlagPosition(XVector3&) { return false; }
bool WeaponsFallback::IsFlagBallInHole() { return false; }
void WeaponsFallback::SetFlagBallInHole(bool) {}
