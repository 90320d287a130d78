/*
 * Passes the club meter the current creature, its aim angle and the flag position, each looked up
 * in the running managers at the moment of the call. The aim angle is written only when there is a
 * current creature.
 */
#include "creatures/ClubMeterNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/RuvaFlagMan.h"

ClubMeterNeighboursService& ClubMeterNeighboursService::Instance() {
  static ClubMeterNeighboursService s_instance;
  return s_instance;
}

CollidableEntity* ClubMeterNeighboursService::GetCurrentPlob() { return PlobMan::GetRunningCurrentPlob(); }

bool ClubMeterNeighboursService::GetCurrentPlobAimAngle(float& degrees) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  degrees = pPlob->m_fAimAngle;
  return true;
}

bool ClubMeterNeighboursService::GetFlagPosition(XVector3& position) {
  return RuvaFlagMan::GetRunningFlagPosition(position);
}
