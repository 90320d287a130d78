/*
 * Forwards sound, music and bank requests to the running SoundMan. The pointer
 * SoundMan::c_pTheInstance is read again on each request and not kept here, so a manager may come
 * and go between calls. Without one, commands do nothing and the queries answer -1 or false. Ids
 * arrive as plain integers and are cast to BankID without a range check.
 */
#include "sound/SoundService.h"

#include "sound/SoundMan.h"

SoundService* SoundService::Instance() {
  // Built on the first call, so it can be registered before a SoundMan exists.
  static SoundService s_service;
  return &s_service;
}

SoundService* SoundService::Running() { return SoundMan::c_pTheInstance ? Instance() : nullptr; }

void SoundService::PlayFrontendSound(uint32_t index) {
  // PlaySound is static and needs no instance; this test is what keeps it silent without a
  // manager.
  if (SoundMan::c_pTheInstance) SoundMan::PlaySound(SoundMan::kBank_FrontEnd, index);
}

void SoundService::PlaySound(uint32_t bank, uint32_t index) {
  if (SoundMan::c_pTheInstance) SoundMan::PlaySound(SoundMan::BankID(bank), index);
}

void SoundService::LoadMusic(uint32_t id) {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->LoadMusic(SoundMan::BankID(id));
}

void SoundService::LoadRandomMusic() {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->LoadRandomMusic();
}

void SoundService::PlayMusic() {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->PlayMusic();
}

void SoundService::FreeMusic() {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->FreeMusic();
}

int32_t SoundService::GetCurrentMusic() {
  const SoundMan* pSound = SoundMan::c_pTheInstance;
  return pSound ? pSound->GetCurrentMusic() : SoundMan::kNoMusic;
}

bool SoundService::IsBankLoadingFrozen() {
  const SoundMan* pSound = SoundMan::c_pTheInstance;
  // The null test comes first, so IsFrozen is never called without a manager.
  return pSound && pSound->IsFrozen();
}

void SoundService::FreezeBankLoading(bool bFreeze) {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->FreezeBankLoading(bFreeze);
}

void SoundService::LoadBank(uint32_t bank, bool bFlag, const char* pName) {
  // SoundMan::LoadBank has an empty body, so the null and 0 are never read.
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->LoadBank(SoundMan::BankID(bank), bFlag, pName, nullptr, 0);
}

void SoundService::FreeBank(uint32_t bank) {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->FreeBank(SoundMan::BankID(bank));
}

void SoundService::LoadSpeechBanks() {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->LoadSpeechBanks();
}

void SoundService::FreeSpeechBanks() {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->FreeSpeechBanks();
}

void SoundService::GarbageCollect() {
  if (SoundMan* pSound = SoundMan::c_pTheInstance) pSound->GarbageCollect();
}
