#include "sound/api/SoundServiceFallback.h"

namespace {
SoundServiceFallback l_theSoundServiceFallback;
}  // namespace

GameInterfaceSlot<ISoundService> g_Sound("ISoundService", l_theSoundServiceFallback);

void SoundServiceFallback::PlayFrontendSound(uint32_t) {}
