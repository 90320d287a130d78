#include "ai/AITurnNeighboursService.h"

#include "ai/AIMan.h"
#include "ai/NodeMan.h"
#include "turns/GameKind.h"

AITurnNeighboursService& AITurnNeighboursService::Instance() {
  static AITurnNeighboursService s_instance;
  return s_instance;
}

void AITurnNeighboursService::StartComputerPlayer(Plob*) {
  AIMan* pMan = AIMan::c_pTheInstance;
  if (!pMan || GameKind::SchemeGameType() == GameKind::kGolfSchemeType) return;
  pMan->StartTurn();
}

void AITurnNeighboursService::EndComputerPlayerTurn(Plob*) {
  if (AIMan* pMan = AIMan::c_pTheInstance) pMan->EndTurn();
}

bool AITurnNeighboursService::CanPlobReachBall(Plob* pPlob) { return NodeMan::GetInstance()->CanPlobReachBall(pPlob); }
