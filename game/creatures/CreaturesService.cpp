#include "creatures/CreaturesService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "visuals/BaseMesh.h"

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

bool CreaturesService::GetCurrentPlobFacing(XVector3& position, uint32_t& facing) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  position = pPlob->GetPosition();
  facing = pPlob->m_eFacing;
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

void CreaturesService::PlayCurrentPlobSoundEvent(uint32_t soundEvent) {
  if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->PlaySoundEvent(soundEvent);
}

void CreaturesService::PlayCurrentPlobAnim(const char* pAnimName) {
  Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob || !pAnimName) return;
  pPlob->StopPlobAnim();
  pPlob->HideWeapon();
  BaseMesh* pMesh = pPlob->GetMesh();
  if (!pMesh) return;
  const int32_t anim = pMesh->GetAnimID(pAnimName);
  if (anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
}

Plob* CreaturesService::FindPlob(uint32_t id) {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  return pPlobs && id < pPlobs->GetNumPlobs() ? pPlobs->GetPlob(id) : nullptr;
}

uint32_t CreaturesService::GetNumPlobs() {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  return pPlobs ? pPlobs->GetNumPlobs() : 0;
}

int32_t CreaturesService::GetCurrentPlobId() {
  // The real current creature: the phantom the computer player tries moves
  // with changes no statistic.
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  return pPlobs && pPlobs->GetRealPlob() ? pPlobs->GetCurrentIndex() : -1;
}

uint32_t* CreaturesService::GetPlobStats(uint32_t id) {
  Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_Stats : nullptr;
}

bool CreaturesService::IsPlobInPlay(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob && pPlob->IsActive();
}

bool CreaturesService::HasPlobWalked(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob && (pPlob->m_uFlags & Plob::kFlagWalked) != 0;
}

uint32_t CreaturesService::GetPlobSpeechBank(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_uSpeechBank : CreaturesFallback::GetPlobSpeechBank(id);
}

XString CreaturesService::GetPlobName(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_sPlobName : XString();
}

uint32_t CreaturesService::GetPlobTeam(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_uTeam : 0;
}
