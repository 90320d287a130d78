#include "golf/WeaponNeighboursFallback.h"

namespace {
WeaponNeighboursFallback l_theWeaponNeighboursFallback;
}  // namespace

GameInterfaceSlot<IWeaponNeighbours> g_WeaponNeighbours("IWeaponNeighbours", l_theWeaponNeighboursFallback);

CollidableEntity* WeaponNeighboursFallback::GetCurrentPlob() { return nullptr; }
float WeaponNeighboursFallback::GetPlobCollisionRadius(CollidableEntity*) { return 0.0f; }
uint32_t WeaponNeighboursFallback::GetCurrentPlobTeam() { return 0; }
uint32_t WeaponNeighboursFallback::GetCurrentPlobState() { return 0; }
int32_t WeaponNeighboursFallback::GetCurrentPlobWeapon() { return -1; }
int32_t WeaponNeighboursFallback::GetCurrentWeaponUtilityID() { return -1; }
int32_t WeaponNeighboursFallback::GetCurrentPlobUtility() { return -1; }
float WeaponNeighboursFallback::GetCurrentPlobAimAngleTarget() { return 0.0f; }
void WeaponNeighboursFallback::SetCurrentPlobAimAngle(float) {}
void WeaponNeighboursFallback::SetCurrentPlobFuseSetting(uint32_t) {}
void WeaponNeighboursFallback::PlayCurrentPlobSound(uint32_t) {}
bool WeaponNeighboursFallback::GetFirstAIPlobPendingDamage(int32_t&) { return false; }
bool WeaponNeighboursFallback::HasTeamLogic() { return false; }
bool WeaponNeighboursFallback::HasTurnLogic() { return false; }
uint32_t WeaponNeighboursFallback::GetTeamAmmo(uint32_t) { return 0; }
uint32_t WeaponNeighboursFallback::GetTeamNumTurns() { return 0; }
uint32_t WeaponNeighboursFallback::GetTurnDelay(uint32_t) { return 0; }
void WeaponNeighboursFallback::ReduceAmmo(uint32_t) {}
bool WeaponNeighboursFallback::IsTutorialRunning() { return false; }
bool WeaponNeighboursFallback::GetHeldWeapon(HeldWeapon&) { return false; }
void WeaponNeighboursFallback::ResetHeldWeapon(uint32_t) {}
void WeaponNeighboursFallback::DeselectHeldWeapon() {}
void WeaponNeighboursFallback::HeldWeaponRoundEnded() {}
void WeaponNeighboursFallback::UpdateHeldWeaponSkin() {}
void WeaponNeighboursFallback::SetupHeldWeaponMesh() {}
void WeaponNeighboursFallback::HeldWeaponTurnEnded() {}
void WeaponNeighboursFallback::RoundLandedOn(uint32_t, uint32_t, uint32_t) {}
void WeaponNeighboursFallback::PushScoringNotification(uint32_t) {}
void WeaponNeighboursFallback::AddTurnStat(uint32_t) {}
void WeaponNeighboursFallback::Explosion(const ExplosionData&, Round*) {}
void WeaponNeighboursFallback::PlayExplosionSound() {}
float WeaponNeighboursFallback::CalcExplosionDamage(const ExplosionData&, const XVector3&) { return 0.0f; }
XVector3 WeaponNeighboursFallback::CalcExplosionPush(const ExplosionData&, const XVector3&) {
  return XVector3{0.0f, 0.0f, 0.0f};
}
bool WeaponNeighboursFallback::HasHazardMan() { return false; }
void WeaponNeighboursFallback::TriggerCivilianApplause() {}
void WeaponNeighboursFallback::TriggerCivilianDisappointment() {}
bool WeaponNeighboursFallback::IsSafeHere(const XVector3&) { return true; }
bool WeaponNeighboursFallback::GetFlagPosition(XVector3&) { return false; }
void WeaponNeighboursFallback::AddSplash(const XVector3&) {}
bool WeaponNeighboursFallback::IsShotPlannerSimulating() { return false; }
bool WeaponNeighboursFallback::HasHudMan() { return false; }
void WeaponNeighboursFallback::SetCameraZoomLevel(uint32_t) {}
void WeaponNeighboursFallback::OnClubChanged(uint32_t) {}
bool WeaponNeighboursFallback::IsPlobSpeechPlaying() { return false; }
CollidableEntity* WeaponNeighboursFallback::GetNearestPlob(const XVector3&) { return nullptr; }
void WeaponNeighboursFallback::PlayPlobRandomSound(CollidableEntity*, const uint32_t*, uint32_t) {}
float WeaponNeighboursFallback::GetCurrentPlobSpinPower() { return 0.0f; }
uint32_t WeaponNeighboursFallback::GetCurrentActiveRuvaUtility() { return 7; }
void WeaponNeighboursFallback::SetCurrentRuvaUtilityActivity(bool, bool) {}
void WeaponNeighboursFallback::UpdateFlag(uint32_t) {}
void WeaponNeighboursFallback::SimulateInteractiveObjects(uint32_t) {}
void WeaponNeighboursFallback::SimulateHazards(uint32_t) {}
