/*
 * Hands UserProfileWiz's registration class to ZymClassManager when RegisterProfileClasses is
 * called.
 */
#include "profile/ProfileClasses.h"

#include "XBase/ZymClassManager.h"
#include "profile/UserProfileWiz.h"

void RegisterProfileClasses() { ZymClassManager::RegisterClass(UserProfileWiz_GetRegistrationClass()); }
