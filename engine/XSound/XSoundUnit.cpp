/*
 * Defines the sound unit with its log context, registers its container and manager classes, and
 * hooks the closing of the audio device into engine cleanup.
 */
#include "XSound/XSoundUnit.h"

#include "XBase/XAutoInit.h"
#include "XBase/ZymClassManager.h"
#include "XSound/OpenALPlayer_Mac.h"
#include "XSound/SoundBankContainer.h"
#include "XSound/SoundBankHeader.h"
#include "XSound/SoundHeader.h"
#include "XSound/SoundInstance.h"
#include "XSound/SoundInstanceContainer.h"
#include "XSound/XAudioMan.h"

ZYM_DEFINE_GUID(GUID_XSound, 0x102F0E06, 0xAC35, 0x4F8A, 0xBDF5, 0xE4664FFE0CC0);

// Initialised at compile time, so it is ready before the constructor of g_XSoundUnit receives its
// address.
constinit XUnitContext g_XSound_LogContext;
XUnit g_XSoundUnit("XSound", &GUID_XSound, &g_XSound_LogContext, true);
bool g_bXSoundInit = false;

namespace {

// The audio device is closed when the engine cleans up, after the game's
// tasks and their sounds are gone.
ZRESULT CloseAudioDevice() {
  // Closes the device only if a player exists; otherwise there is nothing to do.
  if (OpenALPlayer_Mac* pPlayer = OpenALPlayer_Mac::PeekInstance()) pPlayer->CloseDevice();
  return ZYM_OK;
}

}  // namespace

ZYM_AUTO_INIT(l_OpenALDeviceModule, XSound, "OpenALDevice", nullptr, &CloseAudioDevice, 0);

// A class added to this unit needs its own line here. SoundInstanceContainer comes before
// SoundInstance, which derives from it.
void XSoundStartup() {
  ZymClassManager::RegisterClass(SoundBankContainer_GetRegistrationClass());
  ZymClassManager::RegisterClass(SoundBankHeader_GetRegistrationClass());
  ZymClassManager::RegisterClass(SoundHeader_GetRegistrationClass());
  ZymClassManager::RegisterClass(SoundInstanceContainer_GetRegistrationClass());
  ZymClassManager::RegisterClass(SoundInstance_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAudioMan_GetRegistrationClass());
}
