/*
 * Registers the single SoundService for g_Sound, whether or not a SoundMan runs.
 */
#include "sound/SoundServices.h"

#include "base/ServiceRegistry.h"
#include "sound/SoundService.h"

void RegisterSoundServices(ServiceRegistry& registry) { registry.Add(g_Sound, SoundService::Instance()); }
