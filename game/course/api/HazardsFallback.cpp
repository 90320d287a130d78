/*
 * Answers each IHazards call for a hole without hazards, targets or crates. Actions do nothing and
 * most queries return false or 0, but the safety, walking and targets-left queries return true,
 * because false there would block play or signal a finished goal. The instance is defined above
 * the g_Hazards slot that receives it, so it is initialised first.
 */
#include "course/api/HazardsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
HazardsFallback l_theHazardsFallback;
}  // namespace

GameInterfaceSlot<IHazards> g_Hazards("IHazards", l_theHazardsFallback);

bool HazardsFallback::GetCurrentPickups(uint32_t&, uint32_t&) { return false; }
bool HazardsFallback::GetMagneticForce(const XVector3&, XVector3&) { return false; }
void HazardsFallback::ProdNearbyCrates(const XVector3&, float) {}
void HazardsFallback::ProdNearbyGravestones(const XVector3&, float) {}
// Writes nothing to pX; the count of 0 tells the caller that no element may be read.
uint32_t HazardsFallback::GetDropObstacleCrates(bool, float*, uint32_t) {
  // Function-local and static, so the flag outlives the call and is shared by derived fakes that
  // keep this method; that is what limits the log note to one.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IHazards::GetDropObstacleCrates",
                                              "a dropped crate does not keep clear of the other crates");
  return 0;
}
bool HazardsFallback::HasHazardMan() { return false; }
bool HazardsFallback::HaveHazardsChanged() { return false; }
void HazardsFallback::TriggerCivilianApplause() {}
void HazardsFallback::TriggerCivilianDisappointment() {}
bool HazardsFallback::IsSafeHere(const XVector3&) { return true; }
void HazardsFallback::SimulateHazards(uint32_t) {}
void HazardsFallback::SimulateInteractiveObjects(uint32_t) {}
void HazardsFallback::HazardsTurnStarted() {}
void HazardsFallback::HazardsTurnEnded() {}
void HazardsFallback::ResetHazardHits() {}
bool HazardsFallback::AreSkillShotTargetsOpening() { return false; }
void HazardsFallback::HideSkillShotTargets() {}
void HazardsFallback::UpdateSkillShotTargets() {}
bool HazardsFallback::AreAllTargetHazardsDestroyed(bool) { return false; }
// The opposite answer to AreAllTargetHazardsDestroyed because the question is reversed: false here
// would mean that every target had been cleared.
bool HazardsFallback::AreSkillShotTargetsLeft() { return true; }
bool HazardsFallback::IsInteractiveObjectRunning() { return false; }
void HazardsFallback::ForwardInputToInteractiveObjects(uint32_t, uint32_t, uint32_t) {}
bool HazardsFallback::HasCrateMan() { return false; }
bool HazardsFallback::AddNewCrate(uint32_t) { return false; }
void HazardsFallback::PlaceCrateDrop(uint32_t) {}
bool HazardsFallback::AreCratesLeft() { return false; }
bool HazardsFallback::AddCrateAt(uint32_t, float, float) { return false; }
uint32_t HazardsFallback::GetLiveCrateCount(uint32_t) { return 0; }
bool HazardsFallback::CanPlobWalkHere(const XVector3&) { return true; }
void HazardsFallback::SortOutPickups() {}
