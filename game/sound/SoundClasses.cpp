/*
 * Hands the registration classes of the sound service and both sound tasks to the class manager in
 * one call.
 */
#include "sound/SoundClasses.h"

#include "XBase/ZymClassManager.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"

void RegisterSoundClasses() {
  ZymClassManager::RegisterClass(SoundMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseSound_GetRegistrationClass());
  ZymClassManager::RegisterClass(RandomSound_GetRegistrationClass());
}
