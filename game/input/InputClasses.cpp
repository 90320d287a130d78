/*
 * Gives the class manager the registration classes of the input area in one call: the replay
 * manager first, then the translator, the player, the player manager and the mouse.
 */
#include "input/InputClasses.h"

#include "XBase/ZymClassManager.h"
#include "input/Mouse.h"
#include "input/Player.h"
#include "input/PlayerMan.h"
#include "input/RawInputTranslator.h"
#include "input/ReplayMan.h"

void RegisterInputClasses() {
  ZymClassManager::RegisterClass(ReplayMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RawInputTranslator_GetRegistrationClass());
  ZymClassManager::RegisterClass(Player_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlayerMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(Mouse_GetRegistrationClass());
}
