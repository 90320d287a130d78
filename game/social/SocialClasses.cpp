/*
 * Hands the social area's screen classes to the class manager, one registration record at a time.
 * The game's start-up function calls it along with the other areas' functions, after the general
 * screens and before the online classes. It creates no screens.
 */
#include "social/SocialClasses.h"

#include "XBase/ZymClassManager.h"
#include "social/UserProfileBuddyListScreen.h"
#include "social/UserProfileClanOwnerSelectScreen.h"
#include "social/UserProfileClanViewScreen.h"
#include "social/UserProfileCrowdListScreen.h"
#include "social/UserProfileCrowdScreen.h"
#include "social/UserProfileEnemyListScreen.h"
#include "social/UserProfileGamerListScreen.h"
#include "social/UserProfileGamerScreen.h"
#include "social/UserProfileLandViewScreen.h"
#include "social/UserProfileListScreen.h"
#include "social/UserProfileMessageListScreen.h"
#include "social/UserProfileMessageScreen.h"
#include "social/UserProfileSchemeViewScreen.h"

// Lookup goes by GUID and name, so the order here decides only the order of the class manager's
// lists. A new social screen needs its include and a line here. The land and scheme view screens
// are the ones that GamerProfilesService pushes.
void RegisterSocialClasses() {
  ZymClassManager::RegisterClass(UserProfileLandViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileSchemeViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileBuddyListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileEnemyListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileGamerListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileCrowdListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileCrowdScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileMessageListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileClanViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileClanOwnerSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileMessageScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileGamerScreen_GetRegistrationClass());
}
