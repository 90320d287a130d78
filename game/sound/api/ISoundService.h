// ISoundService: what areas below the sound service ask of it: the
// front-end sounds of the input code's menus.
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

 protected:
  ~ISoundService() = default;
};

extern GameInterfaceSlot<ISoundService> g_Sound;
