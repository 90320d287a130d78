/*
 * Answers each query by looking up the turn logic, creature manager or weapon manager at the
 * moment of the call. Nothing is cached, so an answer follows those managers as they come and go.
 * Each method tests for a missing owner first and then gives a neutral value or the fallback's
 * answer.
 */
#include "turns/CameraNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "tasks/INetwork.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

CameraNeighboursService& CameraNeighboursService::Instance() {
  static CameraNeighboursService s_service;
  return s_service;
}

uint32_t CameraNeighboursService::GetTurnState() {
  return TurnLogic::c_pTheInstance ? TurnLogic::c_pTheInstance->m_eMainState : 0;
}

bool CameraNeighboursService::IsCameraInputBlocked() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!pTurn || !(pTurn->m_uFlags & TurnLogic::kFlagWeaponsPanel)) return false;
  // In a networked match the panel takes the view only from the team
  // playing on this machine.
  if (g_Network->IsMatchActive()) return TeamLogic::c_pTheInstance && TeamLogic::c_pTheInstance->IsCurrentTeamLocal();
  return true;
}

// When this returns false both outputs are left as the caller had them.
bool CameraNeighboursService::GetCurrentPlob(XVector3& position, uint32_t& facing) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  position = pPlob->GetPosition();
  facing = pPlob->m_eFacing;
  return true;
}

uint32_t CameraNeighboursService::GetCurrentClub() {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentClub() : CameraNeighboursFallback::GetCurrentClub();
}

// A missing weapon manager and a manager without a round both end at the fallback's answer.
int32_t CameraNeighboursService::GetGolfBallTrackableId() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  const Round* pRound = pMan ? pMan->GetRuvaRound() : nullptr;
  return pRound ? (int32_t)pRound->m_Trackable.GetID() : CameraNeighboursFallback::GetGolfBallTrackableId();
}
