#include "sound/SoundService.h"

#include "sound/SoundMan.h"

SoundService* SoundService::Instance() {
  static SoundService s_service;
  return &s_service;
}

void SoundService::PlayFrontendSound(uint32_t index) {
  if (SoundMan::c_pTheInstance) SoundMan::PlaySound(SoundMan::kBank_FrontEnd, index);
}
