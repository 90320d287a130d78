/*
 * Passes calls from the rest of the game to the hazard, crate and interactive-object managers, so
 * that callers need not know whether a manager exists. Nearly every method reads a manager's
 * static instance pointer afresh and tests it before use. Without a manager, commands do nothing,
 * while queries give a fixed answer or ask HazardsFallback. No manager pointer is kept between
 * calls, so managers may come and go.
 */
#include "course/HazardsService.h"

#include "course/CrateMan.h"
#include "course/Gravestone.h"
#include "course/HazardsMan.h"
#include "course/InteractiveObjMan.h"
#include "data/CommonGameData.h"

HazardsService& HazardsService::Instance() {
  static HazardsService s_instance;
  return s_instance;
}

// On false, coins and gifts are left unwritten, so the caller must set them beforehand or test the
// result.
bool HazardsService::GetCurrentPickups(uint32_t& coins, uint32_t& gifts) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  if (!p) return false;
  p->GetCurrentPickups(coins, gifts);
  return true;
}

// True means only that a manager answered: a hole without magnets still gives true, with a zero
// force.
bool HazardsService::GetMagneticForce(const XVector3& point, XVector3& force) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  if (!p) return false;
  p->GetCombinedMagneticForceAtPoint(point, force);
  return true;
}

void HazardsService::ProdNearbyCrates(const XVector3& point, float radius) {
  if (CrateMan* p = CrateMan::c_pTheInstance) p->ProdNearbyCrates(point, radius);
}

// Needs no HazardsMan: the call goes straight to a static function of Gravestone.
void HazardsService::ProdNearbyGravestones(const XVector3& point, float radius) {
  Gravestone::ProdNearby(point, radius);
}

bool HazardsService::HasHazardMan() { return HazardsMan::c_pTheInstance != nullptr; }

// Asking uses up the answer, as CheckForChange clears the first changed hazard it finds. With two
// changed, two calls in a row return true.
bool HazardsService::HaveHazardsChanged() {
  HazardsMan* pHazards = HazardsMan::c_pTheInstance;
  return pHazards && pHazards->CheckForChange();
}

void HazardsService::TriggerCivilianApplause() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TriggerCivilianApplause();
}

void HazardsService::TriggerCivilianDisappointment() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TriggerCivilianDisappointment();
}

bool HazardsService::IsSafeHere(const XVector3& point) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  return p ? p->IsSafeHere(point) : HazardsFallback::IsSafeHere(point);
}

void HazardsService::SimulateHazards(uint32_t time) {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->SimulateHazards(time);
}

void HazardsService::SimulateInteractiveObjects(uint32_t time) {
  if (InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance) p->SimulateObjects(time);
}

void HazardsService::HazardsTurnStarted() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TurnStarted();
}

void HazardsService::HazardsTurnEnded() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->TurnEnded();
}

void HazardsService::ResetHazardHits() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->ResetAchievementHits();
}

// Every state but idle counts as opening, including the hold and end states.
bool HazardsService::AreSkillShotTargetsOpening() {
  const HazardsMan* p = HazardsMan::c_pTheInstance;
  return p && p->GetShowState() != HazardsMan::kShow_Idle;
}

void HazardsService::HideSkillShotTargets() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->HideAllSkillShotTargets();
}

// The manager's result, whether the current group was cleared, is dropped here.
void HazardsService::UpdateSkillShotTargets() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->UpdateSkillShotTargets();
}

bool HazardsService::AreAllTargetHazardsDestroyed(bool bSkillShot) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  return p ? p->TargetHazardsAllDestroyed(bSkillShot) : HazardsFallback::AreAllTargetHazardsDestroyed(bSkillShot);
}

bool HazardsService::AreSkillShotTargetsLeft() {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  return p ? p->CheckAliveSkillShotTargets() : HazardsFallback::AreSkillShotTargetsLeft();
}

// The type is compared only after IsAnObjectActive has returned true. An active teleport is
// reported as not running.
bool HazardsService::IsInteractiveObjectRunning() {
  const InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance;
  InteractiveObj::eInteractiveObjType type = InteractiveObj::kType_Plain;
  return p && p->IsAnObjectActive(type) && type != InteractiveObj::kType_Teleport;
}

void HazardsService::ForwardInputToInteractiveObjects(uint32_t time, uint32_t mask, uint32_t player) {
  if (InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance) p->ProcessInput(time, mask, player);
}

bool HazardsService::HasCrateMan() { return CrateMan::c_pTheInstance != nullptr; }

bool HazardsService::AddNewCrate(uint32_t kind) {
  CrateMan* p = CrateMan::c_pTheInstance;
  return p && p->AddNewCrate(kind, 1, true, -1.0f, -1.0f);
}

// The index is checked first, so kMaxCrateDrops itself is already refused. The data instance must
// exist before the static lookup, and a null record places nothing.
void HazardsService::PlaceCrateDrop(uint32_t drop) {
  CrateMan* p = CrateMan::c_pTheInstance;
  if (!p || drop >= CommonGameData::kMaxCrateDrops || !CommonGameData::c_pTheInstance) return;
  if (const CommonGameData::CrateDrop* pDrop = CommonGameData::GetCrateDrop(drop))
    p->PlaceItemFromGameData(pDrop->m_nPlacement);
}

uint32_t HazardsService::GetDropObstacleCrates(bool bAllCrates, float* pX, uint32_t max) {
  const CrateMan* p = CrateMan::c_pTheInstance;
  return p ? p->GetDropObstacles(bAllCrates, pX, max) : 0;
}

// False can also mean that there is no crate manager; HasCrateMan tells the two apart.
bool HazardsService::AreCratesLeft() {
  const CrateMan* p = CrateMan::c_pTheInstance;
  return p && p->AreCratesLeft();
}

bool HazardsService::AddCrateAt(uint32_t kind, float x, float y) {
  CrateMan* p = CrateMan::c_pTheInstance;
  return p && p->AddNewCrate(kind, 1, false, x, y);
}

uint32_t HazardsService::GetLiveCrateCount(uint32_t kind) {
  const CrateMan* p = CrateMan::c_pTheInstance;
  return p ? p->GetLiveCount(kind) : 0;
}

// Without a manager walking is allowed, whereas IsSafeHere leaves that case to HazardsFallback.
bool HazardsService::CanPlobWalkHere(const XVector3& point) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  return !p || p->CanPlobWalkHere(point);
}

// Must run while the hole's HazardsMan still exists, or no pickups are settled.
void HazardsService::SortOutPickups() {
  if (HazardsMan* p = HazardsMan::c_pTheInstance) p->SortOutPickups();
}
