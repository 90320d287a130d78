/*
 * Answers the creature interface as a game without creatures would, so that callers of g_Creatures
 * have an object to call. Queries mostly give null, 0, -1 or false, a few give fixed numbers, and
 * commands do nothing. No creature state is kept, so calls may come in any order. The longer
 * methods at the end also report that they went unanswered, through GameInterfaceSlotBase, each
 * with a flag of its own and a text saying what the player misses.
 */
#include "creatures/api/CreaturesFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
CreaturesFallback l_theCreaturesFallback;
}  // namespace

// The fallback object is defined above in this same file, so it is constructed before the slot
// that takes it. Keep that order.
GameInterfaceSlot<ICreatures> g_Creatures("ICreatures", l_theCreaturesFallback);

CollidableEntity* CreaturesFallback::GetCurrentPlob() { return nullptr; }
// This query and the two after it return false without writing their output parameters, so a
// caller must test the result before reading them.
bool CreaturesFallback::GetCurrentPlobPlace(XVector3&, uint32_t&) { return false; }
bool CreaturesFallback::GetCurrentPlobFacing(XVector3&, uint32_t&) { return false; }
bool CreaturesFallback::GetCurrentPlobAimAngle(float&) { return false; }
void CreaturesFallback::SwitchOffRuvaUtility(bool) {}
uint32_t CreaturesFallback::GetCurrentRuvaUtility() { return 7; }
uint32_t CreaturesFallback::GetCurrentActiveRuvaUtility() { return 7; }
bool CreaturesFallback::IsRuvaUtilityActive(uint32_t) { return false; }
void CreaturesFallback::PlayCurrentPlobSoundEvent(uint32_t) {}
void CreaturesFallback::PlayCurrentPlobAnim(const char*) {}
// A count of 0 keeps loops over the creatures from running, which fits the null and -1 answers of
// the lookups by index.
uint32_t CreaturesFallback::GetNumPlobs() { return 0; }
int32_t CreaturesFallback::GetCurrentPlobId() { return -1; }
// Null for any index, so the caller has to test the pointer before reading statistics through it.
uint32_t* CreaturesFallback::GetPlobStats(uint32_t) { return nullptr; }
bool CreaturesFallback::HasPlobWalked(uint32_t) { return false; }
bool CreaturesFallback::IsPlobInPlay(uint32_t) { return false; }
uint32_t CreaturesFallback::GetPlobSpeechBank(uint32_t) { return 12; }
XString CreaturesFallback::GetPlobName(uint32_t) { return XString(); }
uint32_t CreaturesFallback::GetPlobTeam(uint32_t) { return 0; }
bool CreaturesFallback::GetFirstAIPlobPendingDamage(int32_t&) { return false; }
void CreaturesFallback::ProdNearbyPlobs(const XVector3&, float, CollidableEntity*, bool) {}
bool CreaturesFallback::IsPlob(CollidableEntity*) { return false; }
bool CreaturesFallback::IsBlasted(CollidableEntity*) { return false; }
float CreaturesFallback::GetPlobCollisionRadius(CollidableEntity*) { return 0.0f; }
// The bool parameter is left unwritten; only the return value says that this is no creature.
bool CreaturesFallback::IsComputerPlob(CollidableEntity*, bool&) { return false; }
CollidableEntity* CreaturesFallback::GetNearestPlob(const XVector3&) { return nullptr; }
bool CreaturesFallback::IsPlobSpeechPlaying() { return false; }
void CreaturesFallback::PlayPlobRandomSound(CollidableEntity*, const uint32_t*, uint32_t) {}
// 1 rather than 0, so that a value multiplied by it stays as it was.
float CreaturesFallback::GetPlobCushionMineCoef() { return 1.0f; }
Plob* CreaturesFallback::GetPlob(uint32_t) { return nullptr; }
Plob* CreaturesFallback::GetCurrentPlobOrPhantom() { return nullptr; }
Plob* CreaturesFallback::GetRealPlob() { return nullptr; }
Plob* CreaturesFallback::GetPhantomPlob() { return nullptr; }
int32_t CreaturesFallback::GetPlobIndex(const Plob*) { return -1; }
int32_t CreaturesFallback::GetCurrentPlobIndex() { return -1; }
Plob* CreaturesFallback::FindNearestPlob(const XVector3&) { return nullptr; }
// The count is written as well as the null returned, so a loop up to count never touches the
// pointer and no stale count is left with the caller.
Plob** CreaturesFallback::GetPlobsInRange(const XVector3&, float, uint32_t& count, const Plob*) {
  count = 0;
  return nullptr;
}
int32_t CreaturesFallback::GetFirstNewlyKilledPlobIndex() { return -1; }
uint32_t CreaturesFallback::GetPlobFeedback() { return 1; }
bool CreaturesFallback::GetGraveTweaks(float&, float&) { return false; }
TaskObject* CreaturesFallback::GetNinjaRope() { return nullptr; }
void CreaturesFallback::PlayPlobSpeech(uint32_t, uint32_t, bool) {}
void CreaturesFallback::StopPlobSpeech() {}
void CreaturesFallback::ProcessPlobInput(uint32_t, uint32_t, uint32_t) {}
void CreaturesFallback::SetCurrentPlob(uint32_t) {}
void CreaturesFallback::SetPendingWeaponUtility(int32_t) {}
bool CreaturesFallback::ApplyPendingWeaponUtility() { return false; }
void CreaturesFallback::ProcessMarkedForDeath() {}
void CreaturesFallback::ActivateSuddenDeath() {}
void CreaturesFallback::ApplyPendingDamage() {}
void CreaturesFallback::AppendPoisonDamage() {}
void CreaturesFallback::ApplyTotemEffects() {}
void CreaturesFallback::SetPlobAddons() {}
void CreaturesFallback::ResetPlobAnims() {}
Plob* CreaturesFallback::CreateDummyPlob() { return nullptr; }
void CreaturesFallback::RemoveDummyPlobs() {}
void CreaturesFallback::StartPhantomPlobTest(Plob*, bool) {}
void CreaturesFallback::ActivatePhantomPlob() {}
void CreaturesFallback::SuspendPhantomPlob() {}
void CreaturesFallback::EndPhantomPlobTest() {}
uint32_t CreaturesFallback::StartPlobInputTest(uint32_t, PlobSimData*) { return 1; }
void CreaturesFallback::UpdatePlobInputTest() {}
void CreaturesFallback::StopPlobInputTest(uint32_t) {}
void CreaturesFallback::EndPlobInputTest(uint32_t) {}
void CreaturesFallback::StartRuvaPlobInputTest(PlobSimData*) {}
void CreaturesFallback::UpdateRuvaPlobInputTest() {}
void CreaturesFallback::EndRuvaPlobInputTest() {}
void CreaturesFallback::StartPlobBlastTest(Plob*, const XVector3&) {}
// True on the first call, unlike the false that other queries here give, and the vector keeps
// whatever the caller had in it.
bool CreaturesFallback::UpdatePlobBlastTest(XVector3&) { return true; }
void CreaturesFallback::ActivatePhantomRope() {}
void CreaturesFallback::SuspendPhantomRope() {}
void CreaturesFallback::StartPlobRopeTest(const XVector3&) {}
void CreaturesFallback::UpdatePlobRopeTest() {}
void CreaturesFallback::EndPlobRopeTest() {}

void CreaturesFallback::PlayPlobSound(uint32_t, uint32_t) {
  // The flag is a static local: it lasts between calls and belongs to this method alone, so a note
  // about one method does not silence another's. It is not set here but handed to
  // NoteUnansweredMethod.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICreatures::PlayPlobSound", "the creature plays nothing");
}

void CreaturesFallback::AdjustPlobBounce(CollidableEntity*, XVector3&) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICreatures::AdjustPlobBounce",
                                              "the creature bounces as any body does");
}
// The array is not filled, and the returned 0 tells the caller that none of its entries may be
// read.
uint32_t CreaturesFallback::GetDropObstacleCreatures(float*, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICreatures::GetDropObstacleCreatures",
                                              "a dropped crate does not keep clear of the creatures");
  return 0;
}

void CreaturesFallback::PlayNearestPlobSound(const XVector3&, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICreatures::PlayNearestPlobSound",
                                              "the creature nearest the target says nothing");
}

bool CreaturesFallback::MarkPlobForDeathNear(const XVector3&, float) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICreatures::MarkPlobForDeathNear",
                                              "no creature near the target is marked for death");
  // Tells the caller that no creature was marked, in agreement with the noted text.
  return false;
}

bool CreaturesFallback::FindEnemyPlobTeamNear(const XVector3&, float, uint32_t&) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ICreatures::FindEnemyPlobTeamNear",
                                              "no enemy creature is found near the target");
  // The team parameter stays unwritten, so it has no meaning after this false.
  return false;
}
