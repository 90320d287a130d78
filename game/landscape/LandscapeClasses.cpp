/*
 * Hands class registrations to ZymClassManager: one function registers the three landscape
 * classes, the other runs the registrations of the areas below first and then calls that one.
 */
#include "landscape/LandscapeClasses.h"

#include "XBase/ZymClassManager.h"
#include "core/CoreClasses.h"
#include "data/DataClasses.h"
#include "input/InputClasses.h"
#include "landscape/LandscapeMan.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"
#include "profile/ProfileClasses.h"
#include "sound/SoundClasses.h"
#include "tasks/TasksClasses.h"
#include "visuals/VisualsClasses.h"

void RegisterLandscapeClasses() {
  ZymClassManager::RegisterClass(ThemeMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RandomLandscape_GetRegistrationClass());
  ZymClassManager::RegisterClass(LandscapeMan_GetRegistrationClass());
}

// RegisterLandscapeClasses stays the last call, so the registration of another lower area belongs
// before it.
void RegisterLandscapeAndBelowClasses() {
  RegisterCoreClasses();
  RegisterTasksClasses();
  RegisterDataClasses();
  RegisterProfileClasses();
  RegisterInputClasses();
  RegisterSoundClasses();
  RegisterVisualsClasses();
  RegisterLandscapeClasses();
}
