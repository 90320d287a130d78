#include "turns/PlobNeighboursService.h"

#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "turns/ExitPointMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

PlobNeighboursService& PlobNeighboursService::Instance() {
  static PlobNeighboursService s_theService;
  return s_theService;
}

bool PlobNeighboursService::IsAITeam(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams && pTeams->IsAITeam(team);
}

bool PlobNeighboursService::IsTeamLocal(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return !pTeams || pTeams->IsTeamLocal(team);
}

bool PlobNeighboursService::GetTurnLogicState(uint32_t& state) {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!pTurn) return false;
  state = (uint32_t)pTurn->m_eMainState;
  return true;
}

uint32_t PlobNeighboursService::GetTeamStrength(uint32_t team) {
  return TeamLogic::c_pTheInstance ? TeamLogic::c_pTheInstance->GetTeamStrength(team) : 0;
}

CollidableEntity* PlobNeighboursService::GetCurrentActiveRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentActiveRound() : PlobNeighboursFallback::GetCurrentActiveRound();
}

bool PlobNeighboursService::GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  if (!pTeams || team >= TeamLogic::kMaxTeams || pTeams->m_iWinner < 0 ||
      pTeams->m_iWinner >= (int32_t)TeamLogic::kMaxTeams)
    return false;
  const uint32_t winner = (uint32_t)pTeams->m_iWinner;
  if (pTeams->m_Teams[team].m_uAlliedGroup != pTeams->m_Teams[winner].m_uAlliedGroup) return false;
  dance = pTeams->GetTeamVictoryDanceIndex(team);
  deadPlobs = pTeams->GetNumDeadPlobs(team);
  numTeams = pTeams->m_uNumTeams;
  return true;
}

void PlobNeighboursService::AddExitPoint(const XVector3& point) {
  if (ExitPointMan* pExits = ExitPointMan::c_pTheInstance) pExits->AddExitPoint(point);
}
