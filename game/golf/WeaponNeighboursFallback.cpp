/*
 * Gives every caller of g_WeaponNeighbours a harmless answer when nothing else is registered. One
 * object with internal linkage is handed to the slot at start-up, and each method returns a fixed
 * value or does nothing, so no call depends on an earlier one. Pointers come back null, and the
 * weapon and utility ids that can be missing come back as -1, which leaves 0 usable as a real id.
 */
#include "golf/WeaponNeighboursFallback.h"

namespace {
// Must stay defined above the slot: globals in one source file are constructed in order of
// definition, so the slot's constructor receives a finished object.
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
// The false result leaves damage unwritten. The other methods here with an output reference do the
// same, so a caller must test the result before reading the variable.
bool WeaponNeighboursFallback::GetFirstAIPlobPendingDamage(int32_t&) { return false; }
float WeaponNeighboursFallback::GetCurrentPlobSpinPower() { return 0.0f; }
float WeaponNeighboursFallback::GetCurrentPlobShotOffset() { return 0.0f; }
// 1 and not 0, so that a size multiplied by it stays as it was: 2.5 * 1.0 is 2.5.
float WeaponNeighboursFallback::GetCurrentPlobScale() { return 1.0f; }
uint32_t WeaponNeighboursFallback::GetCurrentPlobFlags() { return 0; }
bool WeaponNeighboursFallback::IsCurrentPlobHidden() { return false; }
bool WeaponNeighboursFallback::IsCurrentPlobHuman() { return false; }
BaseMesh* WeaponNeighboursFallback::GetCurrentPlobMesh() { return nullptr; }
void WeaponNeighboursFallback::ColourHeldMeshHands(BaseMesh*) {}
bool WeaponNeighboursFallback::MarkPlobForDeathNear(const XVector3&, float) { return false; }
bool WeaponNeighboursFallback::FindEnemyPlobTeamNear(const XVector3&, float, uint32_t&) { return false; }
void WeaponNeighboursFallback::PlayNearestPlobSound(const XVector3&, uint32_t) {}
bool WeaponNeighboursFallback::IsComputerPlob(CollidableEntity*, bool&) { return false; }
void WeaponNeighboursFallback::RoundLandedOn(uint32_t, uint32_t, uint32_t) {}
void WeaponNeighboursFallback::PushScoringNotification(uint32_t) {}
void WeaponNeighboursFallback::AddTurnStat(uint32_t) {}
bool WeaponNeighboursFallback::GetFlagPosition(XVector3&) { return false; }
void WeaponNeighboursFallback::SetCameraZoomLevel(uint32_t) {}
bool WeaponNeighboursFallback::IsPlobSpeechPlaying() { return false; }
CollidableEntity* WeaponNeighboursFallback::GetNearestPlob(const XVector3&) { return nullptr; }
void WeaponNeighboursFallback::PlayPlobRandomSound(CollidableEntity*, const uint32_t*, uint32_t) {}
uint32_t WeaponNeighboursFallback::GetCurrentActiveRuvaUtility() { return 7; }
void WeaponNeighboursFallback::SetCurrentRuvaUtilityActivity(bool, bool) {}
void WeaponNeighboursFallback::UpdateFlag(uint32_t) {}
