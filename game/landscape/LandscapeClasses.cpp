#include "landscape/LandscapeClasses.h"

#include "XBase/ZymClassManager.h"
#include "landscape/LandscapeMan.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"

void RegisterLandscapeClasses() {
  ZymClassManager::RegisterClass(ThemeMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RandomLandscape_GetRegistrationClass());
  ZymClassManager::RegisterClass(LandscapeMan_GetRegistrationClass());
}
