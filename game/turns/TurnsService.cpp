#include "turns/TurnsService.h"

#include "data/CommonGameData.h"
#include "tasks/INetwork.h"
#include "turns/ExitPointMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

TurnsService& TurnsService::Instance() {
  static TurnsService s_instance;
  return s_instance;
}

uint32_t TurnsService::GetTurnState() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->m_eMainState : TurnsFallback::GetTurnState();
}

bool TurnsService::IsCameraInputBlocked() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!pTurn || !(pTurn->m_uFlags & TurnLogic::kFlagWeaponsPanel)) return false;
  // In a networked match the panel takes the view only from the team
  // playing on this machine.
  if (g_Network->IsMatchActive()) return TeamLogic::c_pTheInstance && TeamLogic::c_pTheInstance->IsCurrentTeamLocal();
  return true;
}

void TurnsService::StopCountdownTimerSounds() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->StopCountdownTimerSounds();
}

bool TurnsService::ProcessWinCondition(bool bUpdate) {
  TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->ProcessWinCondition(bUpdate) : TurnsFallback::ProcessWinCondition(bUpdate);
}

float TurnsService::GetCountdownTimeLeft() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->GetCurrentTimer() : TurnsFallback::GetCountdownTimeLeft();
}

bool TurnsService::HasTeamLogic() { return TeamLogic::c_pTheInstance != nullptr; }

uint32_t TurnsService::GetNumTeams() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->m_uNumTeams : 0;
}

void TurnsService::IncNumShotsEndedAsForfeitOfCurrentTeam() {
  if (TeamLogic::c_pTheInstance) TeamLogic::c_pTheInstance->IncNumShotsEndedAsForfeit(CommonGameData::GetCurrentTeam());
}

bool TurnsService::IsWithinExitPoint(const XVector3& point) {
  const ExitPointMan* pExits = ExitPointMan::c_pTheInstance;
  return pExits && pExits->IsWithinExitPoint(point, 0.0f, false);
}

bool TurnsService::GetLiveCollisionAreaCount(uint32_t& count) {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!pTurn) return false;
  count = pTurn->m_uCollisionAreas;
  return true;
}

void TurnsService::SetLiveCollisionAreaCount(uint32_t count) {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->m_uCollisionAreas = count;
}
