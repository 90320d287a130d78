/*
 * Answers the turn logic by asking whichever singleton holds the state at that moment: the
 * computer player's manager, the node planner or the running lesson. The class adds no state of
 * its own. Where the manager or lesson is absent, a request does nothing, falls back to the base
 * service or answers false.
 */
#include "ai/AITurnNeighboursService.h"

#include "ai/AIMan.h"
#include "ai/BaseTutorial.h"
#include "ai/NodeMan.h"
#include "ai/Tutorial3.h"
#include "turns/GameKind.h"

AITurnNeighboursService& AITurnNeighboursService::Instance() {
  static AITurnNeighboursService s_instance;
  return s_instance;
}

void AITurnNeighboursService::StartComputerPlayer(Plob*) {
  AIMan* pMan = AIMan::c_pTheInstance;
  if (!pMan) return;
  if (GameKind::SchemeGameType() == GameKind::kGolfSchemeType)
    pMan->StartRuvaTurn();
  else
    pMan->StartTurn();
}

void AITurnNeighboursService::EndComputerPlayerTurn(Plob*) {
  if (AIMan* pMan = AIMan::c_pTheInstance) pMan->EndTurn();
}

bool AITurnNeighboursService::CanPlobReachBall(Plob* pPlob) { return NodeMan::GetInstance()->CanPlobReachBall(pPlob); }

// Without a lesson the base service decides both the wind and the result; a running lesson's wind
// counts even when it is zero.
bool AITurnNeighboursService::GetTutorialWind(float& wind) {
  const BaseTutorial* p = BaseTutorial::GetInstance();
  if (!p) return WidgetsTurnNeighboursService::GetTutorialWind(wind);
  wind = p->GetWindSpeed();
  return true;
}

void AITurnNeighboursService::ForwardInputToTutorials(uint32_t time, uint32_t mask, uint32_t player) {
  if (BaseTutorial* p = BaseTutorial::GetInstance()) p->ProcessInput(time, mask, player);
  WidgetsTurnNeighboursService::ForwardInputToTutorials(time, mask, player);
}

bool AITurnNeighboursService::IsTutorialWaiting() {
  const Tutorial3* p = Tutorial3::GetInstance();
  return p && !p->IsDone();
}

// On false, credits keeps the caller's value.
bool AITurnNeighboursService::GetTutorialCredits(uint32_t& credits) {
  BaseTutorial* p = BaseTutorial::GetInstance();
  if (!p) return false;
  credits = p->GetCreditsAwarded();
  return true;
}

bool AITurnNeighboursService::IsTutorial3Running() { return Tutorial3::GetInstance() != nullptr; }

void AITurnNeighboursService::UnlockNextTutorial() { BaseTutorial::UnlockNext(); }
