/*
 * Registers the HUD manager and the level-intro camera with the class manager.
 */
#include "hud/HudClasses.h"

#include "XBase/ZymClassManager.h"
#include "hud/HudMan2.h"
#include "hud/IntroCameraMan.h"

void RegisterHudClasses() {
  ZymClassManager::RegisterClass(HudMan2_GetRegistrationClass());
  // The level-intro camera.
  ZymClassManager::RegisterClass(IntroCameraMan_GetRegistrationClass());
}
