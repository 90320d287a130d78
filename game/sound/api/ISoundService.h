// ISoundService: what the other areas ask of the sound service: the
// front-end sounds of the input code's menus, and the sounds, music and
// banks the areas above drive.
//
// Reached through g_Sound; while the sound area is not registered, or has no
// sound service running, callers get silence.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class ISoundService {
 public:
  // SoundMan::PlaySound of bank 17 "FrontEnd". Unregistered: silent.
  virtual void PlayFrontendSound(uint32_t index) = 0;

  // ---- The sound manager, for the areas above it ----------------------------
  // SoundMan::PlaySound of a bank's sound while a sound manager runs.
  // Unregistered: silent.
  virtual void PlaySound(uint32_t bank, uint32_t index) = 0;
  // The music: the id to play next, a theme track picked by the clock,
  // starting the selected music, and stopping and dropping it (see
  // SoundMan). Unregistered: nothing.
  virtual void LoadMusic(uint32_t id) = 0;
  virtual void LoadRandomMusic() = 0;
  virtual void PlayMusic() = 0;
  virtual void FreeMusic() = 0;
  // The music id playing, -1 for none. Unregistered: -1.
  virtual int32_t GetCurrentMusic() = 0;
  // Whether music selection and freeing are frozen, and freezing or
  // thawing them. Unregistered: false, nothing.
  virtual bool IsBankLoadingFrozen() = 0;
  virtual void FreezeBankLoading(bool bFreeze) = 0;
  // A bank (a speech bank, or one named, such as a theme's ambience) and
  // the speech banks loaded and freed, and the banks marked for release
  // freed. Unregistered: nothing.
  virtual void LoadBank(uint32_t bank, bool bFlag, const char* pName) = 0;
  virtual void FreeBank(uint32_t bank) = 0;
  virtual void LoadSpeechBanks() = 0;
  virtual void FreeSpeechBanks() = 0;
  virtual void GarbageCollect() = 0;

 protected:
  ~ISoundService() = default;
};

extern GameInterfaceSlot<ISoundService> g_Sound;
