/*
 * Supplies a complete set of do-nothing answers and puts them behind the global slot
 * g_PlobNeighbours. The methods keep no state and call nothing, so they can run in any order and
 * as often as wanted, and what is passed to a setter never shows up in a later query. Queries
 * answer with false, zero, null or the origin, apart from a team being local and a panel index of
 * -1.
 */
#include "creatures/PlobNeighboursFallback.h"

namespace {
PlobNeighboursFallback l_thePlobNeighboursFallback;
}  // namespace

// The slot is handed the object defined above, and that order matters: statics of one source file
// are initialised from top to bottom and destroyed in reverse, so the fallback outlives the slot.
GameInterfaceSlot<IPlobNeighbours> g_PlobNeighbours("IPlobNeighbours", l_thePlobNeighboursFallback);

bool PlobNeighboursFallback::IsAITeam(uint32_t) { return false; }
// The one yes among the boolean answers: together with IsAITeam, it makes any team number count as
// local and not run by the computer.
bool PlobNeighboursFallback::IsTeamLocal(uint32_t) { return true; }
// On false the reference keeps whatever the caller put there, so it may be read only after a true
// result.
bool PlobNeighboursFallback::GetTurnLogicState(uint32_t&) { return false; }
void PlobNeighboursFallback::AddExitPoint(const XVector3&) {}
uint32_t PlobNeighboursFallback::GetRandomLandscapeFlags() { return 0; }
bool PlobNeighboursFallback::IsUsingCustomLandscape() { return false; }
uint32_t PlobNeighboursFallback::GetSurvivalMapNumber() { return 0; }
bool PlobNeighboursFallback::GetActiveTotem(uint32_t, uint32_t&) { return false; }
CollidableEntity* PlobNeighboursFallback::GetCurrentActiveRound() { return nullptr; }
void PlobNeighboursFallback::SpawnDamageNumber(const XVector3&, int32_t, bool, bool) {}
bool PlobNeighboursFallback::IsTutorialRunning() { return false; }
bool PlobNeighboursFallback::IsDrowningPlobHack() { return false; }
void PlobNeighboursFallback::MaskTutorialInput(GamePad&) {}
bool PlobNeighboursFallback::IsAIRopePlannerBusy() { return false; }
void PlobNeighboursFallback::EndTargeting() {}
void PlobNeighboursFallback::SetBackdropLightning(bool, float) {}
void PlobNeighboursFallback::ZapBattleObject(CollidableEntity*, uint32_t, uint32_t) {}
bool PlobNeighboursFallback::GetGravestonePlob(CollidableEntity*, uint32_t&) { return false; }
void PlobNeighboursFallback::RemoveGravestone(CollidableEntity*) {}
uint32_t PlobNeighboursFallback::GetTeamStrength(uint32_t) { return 0; }
bool PlobNeighboursFallback::GetVictoryDance(uint32_t, uint32_t&, uint32_t&, uint32_t&) { return false; }
void PlobNeighboursFallback::EnableHudComponent(uint32_t, bool) {}
bool PlobNeighboursFallback::IsHudComponentEnabled(uint32_t) { return false; }
bool PlobNeighboursFallback::IsBallControlHeld() { return false; }
void PlobNeighboursFallback::SetBallControlActive(bool) {}
void PlobNeighboursFallback::SetPowerHudLevel(float) {}
void PlobNeighboursFallback::DisplayUtilityWatch() {}
bool PlobNeighboursFallback::IsHudMouseTaken() { return false; }
bool PlobNeighboursFallback::HasShotManager() { return false; }
void PlobNeighboursFallback::PreviewWeapon(uint32_t, float, float, uint32_t, float, float) {}
void PlobNeighboursFallback::RedrawPreview(uint32_t, float, float, uint32_t, float, float) {}
void PlobNeighboursFallback::TutorialAlternateWeaponSelected() {}
bool PlobNeighboursFallback::IsBallControlClicked() { return false; }
bool PlobNeighboursFallback::IsCourseObjectActive() { return false; }
void PlobNeighboursFallback::SetSlowMo(bool) {}
void PlobNeighboursFallback::IncreaseAmmo(uint32_t, uint32_t, int32_t) {}
void PlobNeighboursFallback::AddPlobDamage(int32_t, bool) {}
void PlobNeighboursFallback::SurrenderTeam(uint32_t) {}
Plob* PlobNeighboursFallback::GetAnEnemy(const Plob*) { return nullptr; }
void PlobNeighboursFallback::AddWaterSplash(const XVector3&) {}
void PlobNeighboursFallback::TriggerBackgroundEvent(uint32_t) {}
void PlobNeighboursFallback::SetBlowTorchPosition(const XVector3&) {}
void PlobNeighboursFallback::EndBlowTorch() {}
void PlobNeighboursFallback::EndFirePunch() {}
void PlobNeighboursFallback::PlayFirePunchHitSound() {}
bool PlobNeighboursFallback::GetKamikazeRound(XVector3&, float&) { return false; }
void PlobNeighboursFallback::StopKamikazeRound(const XVector3&) {}
// Minus one keeps "not on the panel" apart from index 0. Converted to unsigned it becomes
// 4294967295, which GetPanelEntry below turns down like any other index.
int32_t PlobNeighboursFallback::GetPanelIndexOfWeapon(uint32_t) { return -1; }
bool PlobNeighboursFallback::GetPanelEntry(uint32_t, uint32_t&, bool&) { return false; }
// Zero ends a loop that pops chunks until none are left before its first pass. PopAIPathChunk
// removes nothing, so a larger constant here would keep such a loop running forever.
uint32_t PlobNeighboursFallback::GetAIPathChunkCount() { return 0; }
XVector3 PlobNeighboursFallback::GetAIPathTopChunkCentre() { return XVector3{0.0f, 0.0f, 0.0f}; }
void PlobNeighboursFallback::PopAIPathChunk() {}
