#include "scorecard/ScorecardClasses.h"

#include "XBase/ZymClassManager.h"
#include "scorecard/ScorecardScreen.h"

void RegisterScorecardClasses() {
  // The scorecard after a golf hole.
  ZymClassManager::RegisterClass(ScorecardScreen_GetRegistrationClass());
}
