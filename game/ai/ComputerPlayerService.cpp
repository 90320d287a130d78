/*
 * Passes requests from the creatures and the turn logic on to the planners' singletons and holds
 * no state itself. The shot, path and node planners are fetched through GetInstance, while the
 * computer player's manager is used only if it already exists. GetAIPathTopChunkCentre reads the
 * entry that PopAIPathChunk drops, so a caller has to read before it pops.
 */
#include "ai/ComputerPlayerService.h"

#include "ai/AIMan.h"
#include "ai/AIRopeMan.h"
#include "ai/AStarMan.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "turns/GameKind.h"

ComputerPlayerService& ComputerPlayerService::Instance() {
  static ComputerPlayerService s_instance;
  return s_instance;
}

bool ComputerPlayerService::HasShotManager() { return true; }

void ComputerPlayerService::PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) {
  ShotMan::GetInstance()->PreviewWeapon(weapon, x, y, facing, aim, power);
}

void ComputerPlayerService::RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) {
  ShotMan::GetInstance()->RedrawPreview(weapon, x, y, facing, aim, power);
}

uint32_t ComputerPlayerService::GetAIPathChunkCount() { return AStarMan::GetInstance()->GetPathStack().size(); }

XVector3 ComputerPlayerService::GetAIPathTopChunkCentre() {
  AStarMan* pPlanner = AStarMan::GetInstance();
  // The origin is also a possible point, so a caller tells an empty path by GetAIPathChunkCount,
  // not by this result.
  if (pPlanner->GetPathStack().empty()) return XVector3{0.0f, 0.0f, 0.0f};
  float x = 0.0f, y = 0.0f;
  pPlanner->GetChunkPosition(pPlanner->GetPathStack().top(), x, y);
  return XVector3{x, y, 0.0f};
}

void ComputerPlayerService::PopAIPathChunk() { AStarMan::GetInstance()->GetPathStack().pop(); }

bool ComputerPlayerService::IsAIRopePlannerBusy() { return AIRopeMan::GetInstance().IsBusy(); }

void ComputerPlayerService::StartComputerPlayer(Plob*) {
  AIMan* pMan = AIMan::c_pTheInstance;
  // Without a manager the turn is simply not started.
  if (!pMan) return;
  if (GameKind::SchemeGameType() == GameKind::kGolfSchemeType)
    pMan->StartRuvaTurn();
  else
    pMan->StartTurn();
}

void ComputerPlayerService::EndComputerPlayerTurn(Plob*) {
  if (AIMan* pMan = AIMan::c_pTheInstance) pMan->EndTurn();
}

bool ComputerPlayerService::CanPlobReachBall(Plob* pPlob) { return NodeMan::GetInstance()->CanPlobReachBall(pPlob); }
