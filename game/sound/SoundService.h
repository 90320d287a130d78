// SoundService: the sound area's side of ISoundService, registered by the
// program's composition. It plays the front end's clicks and cursor moves
// through the sound service SoundMan, in bank 17 "FrontEnd", and hands the
// areas above their sounds, music and banks; while no SoundMan runs, each
// call answers as the fallback does.
#pragma once

#include "sound/api/ISoundService.h"

class SoundService final : public ISoundService {
 public:
  // The one service of the program.
  static SoundService* Instance();
  // Instance() while a sound manager runs, else null: the door for the
  // areas above that do nothing without one.
  static SoundService* Running();

  void PlayFrontendSound(uint32_t index) override;

  void PlaySound(uint32_t bank, uint32_t index) override;
  void LoadMusic(uint32_t id) override;
  void LoadRandomMusic() override;
  void PlayMusic() override;
  void FreeMusic() override;
  int32_t GetCurrentMusic() override;
  bool IsBankLoadingFrozen() override;
  void FreezeBankLoading(bool bFreeze) override;
  void LoadBank(uint32_t bank, bool bFlag, const char* pName) override;
  void FreeBank(uint32_t bank) override;
  void LoadSpeechBanks() override;
  void FreeSpeechBanks() override;
  void GarbageCollect() override;
};
