/*
 * Answers the turn logic about the landscape preview task and takes the loading icon down.
 */
#include "screens/ScreensTurnNeighboursService.h"

#include "flow/LoadMan.h"
#include "screens/LandscapeScreenWrapper.h"

ScreensTurnNeighboursService& ScreensTurnNeighboursService::Instance() {
  static ScreensTurnNeighboursService s_instance;
  return s_instance;
}

bool ScreensTurnNeighboursService::IsLandscapeSetUpDone(TaskObject* pSetUp) {
  // The cast gives null for a null task as well as for another class, so both read as not done.
  const auto* pWrapper = dynamic_cast<const LandscapeScreenWrapper*>(pSetUp);
  return pWrapper && pWrapper->GetStartFlag();
}

void ScreensTurnNeighboursService::HideLoadingIcon() {
  if (LoadMan* pLoad = LoadMan::c_pTheInstance) pLoad->HideIcon(0);
}
