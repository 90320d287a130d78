/*
 * Registers six scoring classes with ZymClassManager, each through the registration function that
 * carries its class name. RuvaTrophyMan has no line here because it is a plain object that exists
 * as a single global, not a ZYM class.
 */
#include "scoring/ScoringClasses.h"

#include "XBase/ZymClassManager.h"
#include "scoring/EventTexturesAction.h"
#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"

void RegisterScoringClasses() {
  ZymClassManager::RegisterClass(RuvaScoringMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(EventsManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(HoleProgressHelper_GetRegistrationClass());
  ZymClassManager::RegisterClass(StatsMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(EventsSFX_GetRegistrationClass());
  ZymClassManager::RegisterClass(EventTexturesAction_GetRegistrationClass());
}
