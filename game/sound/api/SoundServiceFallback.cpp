/*
 * Gives callers of ISoundService a do-nothing object to talk to: one file-scope fallback is handed
 * to the slot g_Sound. Commands are dropped without a trace, so FreezeBankLoading(true) still
 * leaves IsBankLoadingFrozen at false, and GetCurrentMusic answers -1 even after LoadMusic.
 */
#include "sound/api/SoundServiceFallback.h"

namespace {
SoundServiceFallback l_theSoundServiceFallback;
}  // namespace

// Must stay below the fallback object: objects of one file are initialised in the order of their
// definitions.
GameInterfaceSlot<ISoundService> g_Sound("ISoundService", l_theSoundServiceFallback);

void SoundServiceFallback::PlayFrontendSound(uint32_t) {}
void SoundServiceFallback::PlaySound(uint32_t, uint32_t) {}
void SoundServiceFallback::LoadMusic(uint32_t) {}
void SoundServiceFallback::LoadRandomMusic() {}
void SoundServiceFallback::PlayMusic() {}
void SoundServiceFallback::FreeMusic() {}
int32_t SoundServiceFallback::GetCurrentMusic() { return -1; }
bool SoundServiceFallback::IsBankLoadingFrozen() { return false; }
void SoundServiceFallback::FreezeBankLoading(bool) {}
void SoundServiceFallback::LoadBank(uint32_t, bool, const char*) {}
void SoundServiceFallback::FreeBank(uint32_t) {}
void SoundServiceFallback::LoadSpeechBanks() {}
void SoundServiceFallback::FreeSpeechBanks() {}
void SoundServiceFallback::GarbageCollect() {}
