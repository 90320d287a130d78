// SoundService: the sound area's side of ISoundService, registered by the
// program's composition. It plays the front end's clicks and cursor moves
// through the sound service SoundMan, in bank 17 "FrontEnd"; while no
// SoundMan runs, they are silent.
#pragma once

#include "sound/api/ISoundService.h"

class SoundService final : public ISoundService {
 public:
  // The one service of the program.
  static SoundService* Instance();

  void PlayFrontendSound(uint32_t index) override;
};
