/*
 * Gives callers of IWeapons a neutral answer to each call: mostly null, zero, false or an empty
 * value, or no action at all. No method stores its arguments, so what a setter is given is dropped
 * and the matching getter goes on returning its fixed answer. Three methods also report through
 * GameInterfaceSlotBase that nobody answered, each with a flag of its own. A single instance is
 * bound to the g_Weapons slot during static initialization, and callers reach it from there.
 */
#include "golf/api/WeaponsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Has to stay above g_Weapons. Objects with static storage in one source file are constructed from
// top to bottom, so the slot receives a fallback that already exists.
WeaponsFallback l_theWeaponsFallback;
const IWeapons::BattleOptions l_defaultOptions;
}  // namespace

GameInterfaceSlot<IWeapons> g_Weapons("IWeapons", l_theWeaponsFallback);

uint32_t WeaponsFallback::GetCurrentClub() { return 4; }
int32_t WeaponsFallback::GetGolfBallTrackableId() { return -1; }
// The state is not written, so a caller may read it only after a true result, or must fill it
// beforehand.
bool WeaponsFallback::GetShotRound(eShotRound, RoundState&) { return false; }
// A zero vector can be added to a sum of forces without changing the flight.
XVector3 WeaponsFallback::GetElectromagneticForce(const XVector3&) { return XVector3{0.0f, 0.0f, 0.0f}; }
void WeaponsFallback::ProdNearbyMines(const XVector3&, float) {}
void WeaponsFallback::ProdNearbyTotems(const XVector3&, float) {}
void WeaponsFallback::ProdNearbyElectromagnets(const XVector3&, float) {}
void WeaponsFallback::ProdNearbySentryGuns(const XVector3&, float) {}
void WeaponsFallback::ProdNearbyWeaponTargets(const XVector3&, float) {}
// As with GetShotRound, false means that the position still holds whatever the caller put there.
bool WeaponsFallback::GetFlagPosition(XVector3&) { return false; }
bool WeaponsFallback::IsFlagBallInHole() { return false; }
void WeaponsFallback::SetFlagBallInHole(bool) {}

bool WeaponsFallback::IsMineRound(CollidableEntity*) {
  // The flag belongs to the function, not to the object, so all instances in the process share it,
  // derived ones included. A separate flag for each method keeps a note about one from silencing
  // the others.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IWeapons::IsMineRound", "no body counts as a battle mine");
  return false;
}
uint32_t WeaponsFallback::GetDropObstacleFlames(float*, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IWeapons::GetDropObstacleFlames",
                                              "a dropped crate does not keep clear of the flames");
  // Zero entries were written: the caller's array is untouched, so a loop up to the returned count
  // must not read it.
  return 0;
}

void WeaponsFallback::UpdateFlag(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IWeapons::UpdateFlag",
                                              "a simulated flight does not step the flag");
}

Weapon* WeaponsFallback::GetWeapon() { return nullptr; }
WeaponData* WeaponsFallback::GetWeaponData(int32_t) { return nullptr; }
void WeaponsFallback::SelectWeapon(uint32_t) {}
void WeaponsFallback::DeselectWeapon() {}
bool WeaponsFallback::CurrentPlobCanFire(uint32_t) { return false; }
void WeaponsFallback::ReduceAmmo(uint32_t) {}
bool WeaponsFallback::GetWeaponHasFired() { return false; }
// Code that waits for the weapon to finish goes on at once, even after SetWeaponFired(true).
bool WeaponsFallback::IsWeaponStillFiring() { return false; }
uint32_t WeaponsFallback::GetWeaponFeedback() { return 0; }
float WeaponsFallback::GetCurrentPower() { return 0.0f; }
float WeaponsFallback::GetCurrentAimAngle() { return 0.0f; }
void WeaponsFallback::SetWeaponFired(bool) {}
void WeaponsFallback::SetTargetPosition(const XVector3&) {}
// Neither writes the position nor reports that. IsTargetPositionValid, which returns false here,
// is the call that tells a caller not to use it.
void WeaponsFallback::GetTargetPosition(XVector3&) {}
bool WeaponsFallback::IsTargetPositionValid() { return false; }
void WeaponsFallback::InvalidateTarget() {}
uint32_t WeaponsFallback::GetStrikeDirection() { return 0; }
void WeaponsFallback::ToggleStrikeDirection() {}
void WeaponsFallback::SetFuseTime(uint32_t) {}
uint32_t WeaponsFallback::GetMagnetMode() { return 0; }
bool WeaponsFallback::CycleFuseTimeOrMagnetMode() { return false; }
void WeaponsFallback::ResetMagnetAndAirstrikeSettings() {}
Round* WeaponsFallback::GetCurrentActiveRound() { return nullptr; }
// The round is neither kept nor released, so it stays with the caller, and GetCurrentActiveRound
// still returns null.
void WeaponsFallback::SetCurrentActiveRound(Round*) {}
Round* WeaponsFallback::GetRuvaBallRound() { return nullptr; }
Round* WeaponsFallback::GetRuvaMineRound() { return nullptr; }
Round* WeaponsFallback::GetRuvaRound() { return nullptr; }
Round* WeaponsFallback::GetSingleRound(int32_t) { return nullptr; }
Round* WeaponsFallback::GetSimulatedRound() { return nullptr; }
Round* WeaponsFallback::GetTotemRound(uint8_t) { return nullptr; }
Round* WeaponsFallback::GetMineRound(uint32_t) { return nullptr; }
Round* WeaponsFallback::GetClusterRound() { return nullptr; }
Round* WeaponsFallback::GetBananaRound() { return nullptr; }
CollidableEntity* WeaponsFallback::GetSentryGun(uint32_t) { return nullptr; }
uint32_t WeaponsFallback::GetNumActiveWeaponTargets() { return 0; }
void WeaponsFallback::RemoveAllTargets() {}
void WeaponsFallback::PlaceMine(XVector3&, uint32_t, bool) {}
void WeaponsFallback::PlaceTarget(XVector3&) {}
void WeaponsFallback::SpawnFlames(uint32_t, const XVector3&, const XVector3&, int32_t) {}
void WeaponsFallback::PlaceLandscapeWeapons(uint32_t) {}
// Returns a reference, so the options need static storage; a local object would be gone before the
// caller could read it. Each call gives the same const object.
const IWeapons::BattleOptions& WeaponsFallback::GetOptions() { return l_defaultOptions; }
RuvaClubs* WeaponsFallback::GetClubs() { return nullptr; }
void WeaponsFallback::SetCurrentClub(uint32_t, bool) {}
void WeaponsFallback::ApplyRuvaTeamModifiers(uint32_t) {}
// The one method here that answers true. The simulation data is not touched, so a caller finds in
// it only what it stored itself.
bool WeaponsFallback::SimulateWeapon(SimulationData*, bool) { return true; }
void WeaponsFallback::EndSimulation() {}
void WeaponsFallback::AbortSimulation() {}
// The empty braces initialize the fields instead of leaving them indeterminate, so the result can
// be copied and handed back to PutSimulationFields, which ignores it.
IWeapons::SimulationFields WeaponsFallback::GetSimulationFields() { return SimulationFields{}; }
void WeaponsFallback::PutSimulationFields(const SimulationFields&) {}
void WeaponsFallback::TurnStarted() {}
void WeaponsFallback::TurnEnded() {}
void WeaponsFallback::ProcessInput(uint32_t, uint32_t, uint32_t) {}
void WeaponsFallback::CheckpointsTurnStarted() {}
void WeaponsFallback::CheckpointsTurnEnded() {}
void WeaponsFallback::InvalidateCheckpointRegion(float, float, float) {}
bool WeaponsFallback::GetCheckpointGroundPosition(XVector3*) { return false; }
// With no players on any card, a loop over this count does not run and never asks for a name or
// strokes.
uint32_t WeaponsFallback::GetNumPlayersInScoreCard(uint32_t) { return 0; }
XString WeaponsFallback::GetScoreCardPlayerName(uint32_t, uint32_t) { return XString(); }
void WeaponsFallback::SetScoreCardPlayerName(uint32_t, uint32_t, const XString&) {}
uint32_t WeaponsFallback::GetScoreCardStrokes(uint32_t, uint32_t, uint32_t) { return 0; }
void WeaponsFallback::SetScoreCardStrokes(uint32_t, uint32_t, uint32_t, uint32_t) {}
void WeaponsFallback::SetScoreCardTime(uint32_t, uint32_t, uint32_t, uint32_t) {}
void WeaponsFallback::ResetScoreCard(uint32_t, bool) {}
void WeaponsFallback::CreateCustomGameScoreCard(uint32_t) {}
void WeaponsFallback::CalculateScoreCardAIStats(uint32_t, uint32_t, uint32_t) {}
