// What callers of ISoundService get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "sound/api/ISoundService.h"

class SoundServiceFallback : public ISoundService {
 public:
  void PlayFrontendSound(uint32_t index) override;

  virtual ~SoundServiceFallback() = default;
};
