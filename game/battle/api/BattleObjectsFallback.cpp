/*
 * Gives the IBattleObjects interface a set of harmless answers and registers the object behind
 * them with the slot g_BattleObjects. Queries report that nothing exists, commands return without
 * effect, and no state is kept about the objects passed in. Callers can therefore use the
 * interface without testing for an implementation, but must heed a false result before reading any
 * output argument. SetTotemAlliance alone reports that it was called.
 */
#include "battle/api/BattleObjectsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Defined above the slot on purpose: objects in one source file are constructed in order of
// definition, so the fallback is ready when the slot's constructor receives it.
BattleObjectsFallback l_theBattleObjectsFallback;
}  // namespace

GameInterfaceSlot<IBattleObjects> g_BattleObjects("IBattleObjects", l_theBattleObjectsFallback);

uint32_t BattleObjectsFallback::GetMineResetTime(Round*) { return 0; }
void BattleObjectsFallback::SetMinePlaced(Round*) {}
void BattleObjectsFallback::SetMineDud(Round*, bool) {}
void BattleObjectsFallback::SetMineFlag(Round*, bool) {}
uint32_t BattleObjectsFallback::GetElectromagnetResetTime(Round*) { return 0; }
// Mode 1 is answered even though no electromagnet is known; the strength below is 0, so a force
// scaled by it vanishes in any mode.
uint32_t BattleObjectsFallback::GetElectromagnetMode(Round*) { return 1; }
float BattleObjectsFallback::GetElectromagnetStrength(Round*) { return 0.0f; }
bool BattleObjectsFallback::IsSentryGunActive(CollidableEntity*) { return false; }
uint32_t BattleObjectsFallback::GetSentryGunResetTime(CollidableEntity*) { return 0; }
void BattleObjectsFallback::DeactivateSentryGun(CollidableEntity*) {}
// A reset leaves no trace: IsSentryGunActive goes on answering false afterwards, so callers cannot
// wait for the gun to appear.
void BattleObjectsFallback::ResetSentryGun(CollidableEntity*, uint32_t, const XVector3&, uint32_t) {}
void BattleObjectsFallback::SetSentryGunAlliedGroup(CollidableEntity*, int32_t) {}
bool BattleObjectsFallback::IsWeaponTargetActive(CollidableEntity*) { return false; }
uint32_t BattleObjectsFallback::GetWeaponTargetResetTime(CollidableEntity*) { return 0; }
void BattleObjectsFallback::DeactivateWeaponTarget(CollidableEntity*) {}
void BattleObjectsFallback::ResetWeaponTarget(CollidableEntity*, uint32_t, const XVector3&) {}
bool BattleObjectsFallback::IsFlameInUse(CollidableEntity*) { return false; }
uint32_t BattleObjectsFallback::GetFlameCreationTime(CollidableEntity*) { return 0; }
bool BattleObjectsFallback::IsFlameBurning(CollidableEntity*) { return false; }
// No flame results, and IsFlameInUse and IsFlameBurning stay false for the entity that was passed.
void BattleObjectsFallback::CreateFlame(CollidableEntity*, const XVector3&, const XVector3&, int32_t) {}
void BattleObjectsFallback::DestroyFlame(CollidableEntity*) {}
void BattleObjectsFallback::StartBurningLand(CollidableEntity*) {}
void BattleObjectsFallback::StopBurningLand(CollidableEntity*) {}
void BattleObjectsFallback::BlastFlame(CollidableEntity*, const XVector3&) {}
bool BattleObjectsFallback::IsSuperSheepFlying(Round*) { return false; }
void BattleObjectsFallback::EndTargeting() {}
void BattleObjectsFallback::StartTargeting() {}
bool BattleObjectsFallback::IsTargetCursorActive() { return false; }
// The answer is 3 whatever the input, whereas ProcessTargetPad answers 0. Both are fixed, so
// neither reflects what the player pressed.
uint32_t BattleObjectsFallback::ProcessTargetCursorInput(uint32_t, uint32_t, uint32_t) { return 3; }
bool BattleObjectsFallback::HasTargetCursor() { return false; }
// The position is not written. With false returned, the caller's vector holds whatever it held
// before.
bool BattleObjectsFallback::GetTargetCursorPosition(XVector3&) { return false; }
void BattleObjectsFallback::SetTargetCursorPosition(const XVector3&) {}
int32_t BattleObjectsFallback::ProcessTargetPad(const GamePad&) { return 0; }
// Neither the position nor the float is filled in, so both are meaningful only after a true
// result.
bool BattleObjectsFallback::GetKamikazeRound(XVector3&, float&) { return false; }
void BattleObjectsFallback::StopKamikazeRound(const XVector3&) {}
void BattleObjectsFallback::EndFirePunch() {}
void BattleObjectsFallback::PlayFirePunchHitSound() {}
void BattleObjectsFallback::SetBlowTorchPosition(const XVector3&) {}
void BattleObjectsFallback::EndBlowTorch() {}
// The output number stays untouched; false tells the caller that the team has no totem to count.
bool BattleObjectsFallback::GetActiveTotem(uint32_t, uint32_t&) { return false; }
bool BattleObjectsFallback::ZapBattleRound(CollidableEntity*, uint32_t) { return false; }
void BattleObjectsFallback::PassFireButtonToRound(Round*, bool) {}
void BattleObjectsFallback::SetRoundSuperFlag(Round*, bool) {}
// The one yes among the yes-or-no answers: a refusal here would keep callers from firing at any
// point, while true adds no restriction of its own.
bool BattleObjectsFallback::CanRoundFireAt(Round*, const XVector3&) { return true; }
void BattleObjectsFallback::DeploySentryGun(TaskObject*, const XVector3&, uint32_t, uint32_t) {}

void BattleObjectsFallback::SetTotemAlliance(Round*, uint32_t) {
  // The flag is static so that it lasts between calls, letting the note remember that it has been
  // made. It belongs to this method alone; another method that reports needs its own.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IBattleObjects::SetTotemAlliance",
                                              "the totem joins no alliance");
}
