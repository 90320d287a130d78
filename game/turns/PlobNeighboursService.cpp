#include "turns/PlobNeighboursService.h"

#include "turns/TeamLogic.h"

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
