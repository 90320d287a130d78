#include "creatures/CurrentPlobService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"

CurrentPlobService& CurrentPlobService::Instance() {
  static CurrentPlobService s_instance;
  return s_instance;
}

uint32_t CurrentPlobService::GetCurrentPlobState() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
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

float CurrentPlobService::GetCurrentPlobAimAngleTarget() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->m_fAimAngleTarget : CurrentPlobFallback::GetCurrentPlobAimAngleTarget();
}

void CurrentPlobService::SetCurrentPlobAimAngle(float degrees) {
  if (Plob* p = PlobMan::GetRunningCurrentPlob()) p->m_fAimAngle = degrees;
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
  return p && (p->m_uFlags2 & Plob::kFlag2Invisible) && !p->m_bVisible;
}

bool CurrentPlobService::IsCurrentPlobHuman() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p && !p->IsAI();
}

BaseMesh* CurrentPlobService::GetCurrentPlobMesh() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->GetMesh() : nullptr;
}
