#include "creatures/CreaturesService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"

CreaturesService& CreaturesService::Instance() {
  static CreaturesService s_instance;
  return s_instance;
}

CollidableEntity* CreaturesService::GetCurrentPlob() { return PlobMan::GetRunningCurrentPlob(); }

bool CreaturesService::GetCurrentPlobPlace(XVector3& position, uint32_t& team) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  position = pPlob->GetPosition();
  team = pPlob->m_uTeam;
  return true;
}

bool CreaturesService::GetCurrentPlobAimAngle(float& degrees) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  degrees = pPlob->m_fAimAngle;
  return true;
}

void CreaturesService::SwitchOffRuvaUtility() {
  if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->SetRuvaUtilityActivity(false, true);
}
