/*
 * Answers the creature code's questions about the computer player and the running lesson by
 * forwarding each call to the planner or lesson singleton that owns the state, keeping none here,
 * so a flight that reads and pops path chunks works directly on the A* planner's own stack.
 */
#include "ai/AIPlobNeighboursService.h"

#include "ai/AIRopeMan.h"
#include "ai/AStarMan.h"
#include "ai/BaseTutorial.h"
#include "ai/ShotMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"

AIPlobNeighboursService& AIPlobNeighboursService::Instance() {
  static AIPlobNeighboursService s_instance;
  return s_instance;
}

bool AIPlobNeighboursService::HasShotManager() { return true; }

void AIPlobNeighboursService::PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim,
                                            float power) {
  ShotMan::GetInstance()->PreviewWeapon(weapon, x, y, facing, aim, power);
}

void AIPlobNeighboursService::RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim,
                                            float power) {
  ShotMan::GetInstance()->RedrawPreview(weapon, x, y, facing, aim, power);
}

uint32_t AIPlobNeighboursService::GetAIPathChunkCount() { return AStarMan::GetInstance()->GetPathStack().size(); }

XVector3 AIPlobNeighboursService::GetAIPathTopChunkCentre() {
  AStarMan* pPlanner = AStarMan::GetInstance();
  // top() needs an entry, so an empty path answers the origin; only the chunk count tells that
  // apart from a real chunk there.
  if (pPlanner->GetPathStack().empty()) return XVector3{0.0f, 0.0f, 0.0f};
  float x = 0.0f, y = 0.0f;
  pPlanner->GetChunkPosition(pPlanner->GetPathStack().top(), x, y);
  return XVector3{x, y, 0.0f};
}

// Makes no check for an empty stack itself. Dropping the last chunk also lets AIProcessor's
// MOVE_JETPACK command finish, since it waits for this stack to empty.
void AIPlobNeighboursService::PopAIPathChunk() { AStarMan::GetInstance()->GetPathStack().pop(); }

bool AIPlobNeighboursService::IsAIRopePlannerBusy() { return AIRopeMan::GetInstance().IsBusy(); }

bool AIPlobNeighboursService::IsTutorialRunning() { return BaseTutorial::GetInstance() != nullptr; }

void AIPlobNeighboursService::MaskTutorialInput(GamePad& pad) {
  if (BaseTutorial* p = BaseTutorial::GetInstance()) p->MaskInput(pad);
}

void AIPlobNeighboursService::TutorialAlternateWeaponSelected() {
  BaseTutorial* pTutorial = BaseTutorial::GetInstance();
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  if (!pTutorial || !p) return;
  // m_uWeapon takes precedence; m_uSelected is reported only when m_uWeapon is kNone.
  pTutorial->AlternateWeaponSelected((int32_t)(p->m_uWeapon != Plob::kNone ? p->m_uWeapon : p->m_uSelected));
}
