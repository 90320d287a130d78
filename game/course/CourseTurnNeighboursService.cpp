/*
 * Connects the turn logic to the hazards, interactive objects and crates. Calls go to whichever
 * manager is running at that moment, and no state is kept here. Without a manager, notifications
 * do nothing, while the queries return false or, for the two target tests, the intro service's
 * answer.
 */
#include "course/CourseTurnNeighboursService.h"

#include "course/CrateMan.h"
#include "course/HazardsMan.h"
#include "course/InteractiveObjMan.h"
#include "data/CommonGameData.h"

CourseTurnNeighboursService& CourseTurnNeighboursService::Instance() {
  static CourseTurnNeighboursService s_instance;
  return s_instance;
}

void CourseTurnNeighboursService::HazardsTurnStarted() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TurnStarted();
}

void CourseTurnNeighboursService::HazardsTurnEnded() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TurnEnded();
}

void CourseTurnNeighboursService::ResetHazardHits() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->ResetAchievementHits();
}

bool CourseTurnNeighboursService::AreSkillShotTargetsOpening() {
  const HazardsMan* p = HazardsMan::c_pTheInstance;
  // Every show state other than idle counts as opening.
  return p && p->GetShowState() != HazardsMan::kShow_Idle;
}

void CourseTurnNeighboursService::HideSkillShotTargets() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->HideAllSkillShotTargets();
}

void CourseTurnNeighboursService::UpdateSkillShotTargets() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->UpdateSkillShotTargets();
}

void CourseTurnNeighboursService::SkillShotTurnEnded() {
  // The end of a skill-shot turn takes the same update as UpdateSkillShotTargets; there is no
  // separate end step.
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->UpdateSkillShotTargets();
}

bool CourseTurnNeighboursService::AreAllTargetHazardsDestroyed(bool bSkillShot) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  // The manager's answer replaces the base answer entirely; the two are not combined.
  return p ? p->TargetHazardsAllDestroyed(bSkillShot)
           : IntroTurnNeighboursService::AreAllTargetHazardsDestroyed(bSkillShot);
}

bool CourseTurnNeighboursService::AreSkillShotTargetsLeft() {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  return p ? p->CheckAliveSkillShotTargets() : IntroTurnNeighboursService::AreSkillShotTargetsLeft();
}

void CourseTurnNeighboursService::SpectatorsReact(bool bApplaud) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  // Leaving early keeps both reactions below free of a null test.
  if (!p) return;
  if (bApplaud)
    p->TriggerCivilianApplause();
  else
    p->TriggerCivilianDisappointment();
}

bool CourseTurnNeighboursService::IsInteractiveObjectRunning() {
  const InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance;
  InteractiveObj::eInteractiveObjType type = InteractiveObj::kType_Plain;
  // The order matters: IsAnObjectActive gets the variable to fill in the type, so the type is
  // compared only after that call has returned true. The plain starting value keeps it defined.
  return p && p->IsAnObjectActive(type) && type != InteractiveObj::kType_Teleport;
}

void CourseTurnNeighboursService::ForwardInputToInteractiveObjects(uint32_t time, uint32_t mask, uint32_t player) {
  if (InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance) p->ProcessInput(time, mask, player);
}

bool CourseTurnNeighboursService::HasCrateMan() { return CrateMan::c_pTheInstance != nullptr; }

bool CourseTurnNeighboursService::AddNewCrate(uint32_t kind) {
  CrateMan* p = CrateMan::c_pTheInstance;
  return p && p->AddNewCrate(kind, 1, true, -1.0f, -1.0f);
}

void CourseTurnNeighboursService::PlaceCrateDrop(uint32_t drop) {
  CrateMan* p = CrateMan::c_pTheInstance;
  // The index and the game data instance are both checked before GetCrateDrop is called; an index
  // equal to kMaxCrateDrops is already out of range.
  if (!p || drop >= CommonGameData::kMaxCrateDrops || !CommonGameData::c_pTheInstance) return;
  // A null drop record places nothing.
  if (const CommonGameData::CrateDrop* pDrop = CommonGameData::GetCrateDrop(drop))
    p->PlaceItemFromGameData(pDrop->m_nPlacement);
}

bool CourseTurnNeighboursService::AreCratesLeft() {
  const CrateMan* p = CrateMan::c_pTheInstance;
  return p && p->AreCratesLeft();
}
