#include "golf/api/WeaponsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
WeaponsFallback l_theWeaponsFallback;
}  // namespace

GameInterfaceSlot<IWeapons> g_Weapons("IWeapons", l_theWeaponsFallback);

uint32_t WeaponsFallback::GetCurrentClub() { return 4; }
int32_t WeaponsFallback::GetGolfBallTrackableId() { return -1; }
bool WeaponsFallback::GetShotRound(eShotRound, RoundState&) { return false; }
XVector3 WeaponsFallback::GetElectromagneticForce(const XVector3&) { return XVector3{0.0f, 0.0f, 0.0f}; }
void WeaponsFallback::ProdNearbyMines(const XVector3&, float) {}
void WeaponsFallback::ProdNearbyTotems(const XVector3&, float) {}
void WeaponsFallback::ProdNearbyElectromagnets(const XVector3&, float) {}
void WeaponsFallback::ProdNearbySentryGuns(const XVector3&, float) {}
void WeaponsFallback::ProdNearbyWeaponTargets(const XVector3&, float) {}
bool WeaponsFallback::GetFlagPosition(XVector3&) { return false; }
bool WeaponsFallback::IsFlagBallInHole() { return false; }
void WeaponsFallback::SetFlagBallInHole(bool) {}

bool WeaponsFallback::IsMineRound(CollidableEntity*) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IWeapons::IsMineRound", "no body counts as a battle mine");
  return false;
}
uint32_t WeaponsFallback::GetDropObstacleFlames(float*, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IWeapons::GetDropObstacleFlames",
                                              "a dropped crate does not keep clear of the flames");
  return 0;
}

void WeaponsFallback::UpdateFlag(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IWeapons::UpdateFlag",
                                              "a simulated flight does not step the flag");
}
