/*
 * Answers questions about the current creature by asking PlobMan for it anew on each call. No
 * pointer is kept between calls, so an answer follows a change of creature at once. Where no
 * creature is running, getters give the fallback class's value or a fixed neutral one, and setters
 * do nothing. The weapon utility query differs: it goes to the manager itself.
 */
#include "creatures/CurrentPlobService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "visuals/BaseMesh.h"

CurrentPlobService& CurrentPlobService::Instance() {
  static CurrentPlobService s_instance;
  return s_instance;
}

uint32_t CurrentPlobService::GetCurrentPlobState() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  // The base class is named explicitly on purpose: an unqualified call would be virtual, land here
  // again and recurse without end.
  return p ? p->m_eState : CurrentPlobFallback::GetCurrentPlobState();
}

int32_t CurrentPlobService::GetCurrentPlobWeapon() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? (int32_t)p->m_uWeapon : CurrentPlobFallback::GetCurrentPlobWeapon();
}

int32_t CurrentPlobService::GetCurrentPlobUtility() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? (int32_t)p->m_uUtility : CurrentPlobFallback::GetCurrentPlobUtility();
}

int32_t CurrentPlobService::GetCurrentWeaponUtilityID() {
  // Just the manager is checked here; with a manager but no current creature, the manager's own
  // method decides the answer.
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentWeaponUtilityID() : -1;
}

float CurrentPlobService::GetCurrentPlobAimAngleTarget() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->m_fAimAngleTarget : CurrentPlobFallback::GetCurrentPlobAimAngleTarget();
}

void CurrentPlobService::SetCurrentPlobAimAngle(float degrees) {
  if (Plob* p = PlobMan::GetRunningCurrentPlob()) p->m_fAimAngle = degrees;
}

void CurrentPlobService::SetCurrentPlobFuseSetting(uint32_t seconds) {
  if (Plob* p = PlobMan::GetRunningCurrentPlob()) p->SetFuseSetting(seconds);
}

float CurrentPlobService::GetCurrentPlobSpinPower() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->GetSpinPower() : 0.0f;
}

float CurrentPlobService::GetCurrentPlobShotOffset() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->GetShotOffset() : 0.0f;
}

float CurrentPlobService::GetCurrentPlobScale() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? Plob::kPlobScale * p->m_fScale : CurrentPlobFallback::GetCurrentPlobScale();
}

uint32_t CurrentPlobService::GetCurrentPlobFlags() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->m_uFlags : CurrentPlobFallback::GetCurrentPlobFlags();
}

bool CurrentPlobService::IsCurrentPlobHidden() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  // The flag alone is not enough: a creature with the invisible flag that is currently shown does
  // not count as hidden.
  return p && (p->m_uFlags2 & Plob::kFlag2Invisible) && !p->m_bVisible;
}

bool CurrentPlobService::IsCurrentPlobHuman() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  // False also covers having no creature, so it does not prove that an AI is in control.
  return p && !p->IsAI();
}

BaseMesh* CurrentPlobService::GetCurrentPlobMesh() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->GetMesh() : nullptr;
}

void CurrentPlobService::ColourHeldMeshHands(BaseMesh* pMesh) {
  Plob* p = PlobMan::GetRunningCurrentPlob();
  if (p && pMesh) p->ColourHands(pMesh->m_pMesh.Get());
}
