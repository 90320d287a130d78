#include "ai/AIPlobNeighboursService.h"

#include "ai/AIRopeMan.h"
#include "ai/AStarMan.h"
#include "ai/ShotMan.h"

AIPlobNeighboursService& AIPlobNeighboursService::Instance() {
  static AIPlobNeighboursService s_instance;
  return s_instance;
}

bool AIPlobNeighboursService::HasShotManager() { return true; }

void AIPlobNeighboursService::PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim,
                                            float power) {
  ShotMan::GetInstance()->PreviewWeapon(weapon, x, y, facing, aim, power);
}

void AIPlobNeighboursService::UpdateAimPreview() {
  if (ShotMan::c_pTheInstance) ShotMan::c_pTheInstance->UpdatePreview();
}

uint32_t AIPlobNeighboursService::GetAIPathChunkCount() { return AStarMan::GetInstance()->GetPathStack().size(); }

XVector3 AIPlobNeighboursService::GetAIPathTopChunkCentre() {
  AStarMan* pPlanner = AStarMan::GetInstance();
  if (pPlanner->GetPathStack().empty()) return XVector3{0.0f, 0.0f, 0.0f};
  float x = 0.0f, y = 0.0f;
  pPlanner->GetChunkPosition(pPlanner->GetPathStack().top(), x, y);
  return XVector3{x, y, 0.0f};
}

void AIPlobNeighboursService::PopAIPathChunk() { AStarMan::GetInstance()->GetPathStack().pop(); }

bool AIPlobNeighboursService::IsAIRopePlannerBusy() { return AIRopeMan::GetInstance().IsBusy(); }
