// What callers of ISoundService get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "sound/api/ISoundService.h"

class SoundServiceFallback : public ISoundService {
 public:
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

  virtual ~SoundServiceFallback() = default;
};
