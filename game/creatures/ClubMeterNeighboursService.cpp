#include "creatures/ClubMeterNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"

ClubMeterNeighboursService& ClubMeterNeighboursService::Instance() {
  static ClubMeterNeighboursService s_instance;
  return s_instance;
}

CollidableEntity* ClubMeterNeighboursService::GetCurrentPlob() {
  return PlobMan::c_pTheInstance ? PlobMan::c_pTheInstance->GetCurrentPlob() : nullptr;
}

bool ClubMeterNeighboursService::GetCurrentPlobAimAngle(float& degrees) {
  const Plob* pPlob = PlobMan::c_pTheInstance ? PlobMan::c_pTheInstance->GetCurrentPlob() : nullptr;
  if (!pPlob) return false;
  degrees = pPlob->m_fAimAngle;
  return true;
}

bool ClubMeterNeighboursService::GetFlagPosition(XVector3&) { return false; }
