/*
 * Gives creatures access to team, turn and weapon state by forwarding to the managers' instance
 * pointers, which are tested on each call. Queries return a default when the manager is absent,
 * and commands such as IncreaseAmmo or AddPlobDamage are dropped, not queued.
 */
#include "turns/PlobNeighboursService.h"

#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "turns/ExitPointMan.h"
#include "turns/GameLogic.h"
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

// Without a team logic a team counts as local, whereas IsAITeam answers false in the same case.
bool PlobNeighboursService::IsTeamLocal(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return !pTeams || pTeams->IsTeamLocal(team);
}

// The state is written only on true, so a caller must check the result before using it.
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

void PlobNeighboursService::SetSlowMo(bool bOn) {
  if (GameLogic* pGame = GameLogic::c_pTheInstance) pGame->SetSlowMo(bOn);
}

void PlobNeighboursService::IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t amount) {
  if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->IncreaseAmmo(team, weapon, amount);
}

void PlobNeighboursService::AddPlobDamage(int32_t amount, bool bOwn) {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->AddPlobDamage(amount, bOwn);
}

void PlobNeighboursService::SurrenderTeam(uint32_t team) {
  if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->SurrenderTeam(team);
}

Plob* PlobNeighboursService::GetAnEnemy(const Plob* pPlob) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetAnEnemy(pPlob) : nullptr;
}

// The three outputs are written only on true. Both team and m_iWinner are range-checked before
// they index m_Teams; a negative m_iWinner means there is no winner.
bool PlobNeighboursService::GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  if (!pTeams || team >= TeamLogic::kMaxTeams || pTeams->m_iWinner < 0 ||
      pTeams->m_iWinner >= (int32_t)TeamLogic::kMaxTeams)
    return false;
  const uint32_t winner = (uint32_t)pTeams->m_iWinner;
  // Allied groups are compared, not team numbers, so the winner's allies celebrate as well. If
  // team 0 won and team 2 shares its group, asking for team 2 succeeds.
  if (pTeams->m_Teams[team].m_uAlliedGroup != pTeams->m_Teams[winner].m_uAlliedGroup) return false;
  // The dance and the dead count belong to the team asked about, not to the winner.
  dance = pTeams->GetTeamVictoryDanceIndex(team);
  deadPlobs = pTeams->GetNumDeadPlobs(team);
  numTeams = pTeams->m_uNumTeams;
  return true;
}

void PlobNeighboursService::AddExitPoint(const XVector3& point) {
  if (ExitPointMan* pExits = ExitPointMan::c_pTheInstance) pExits->AddExitPoint(point);
}
