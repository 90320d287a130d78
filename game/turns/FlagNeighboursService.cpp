/*
 * Passes the flag's questions on to the current creature and the team logic, looked up afresh on
 * each call so that no pointer is kept between calls.
 */
#include "turns/FlagNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "turns/TeamLogic.h"

FlagNeighboursService& FlagNeighboursService::Instance() {
  static FlagNeighboursService s_service;
  return s_service;
}

// Position and team are written only when this returns true.
bool FlagNeighboursService::GetCurrentPlob(XVector3& position, uint32_t& team) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  position = pPlob->GetPosition();
  team = pPlob->m_uTeam;
  return true;
}

void FlagNeighboursService::SwitchOffRuvaUtility() {
  if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->SetRuvaUtilityActivity(false, true);
}

uint32_t FlagNeighboursService::GetNumTurns(uint32_t team) {
  return TeamLogic::c_pTheInstance ? TeamLogic::c_pTheInstance->GetNumTurns(team) : 0;
}
