#include "screens/SetUpScreensService.h"

#include "screens/LandscapeScreenWrapper.h"
#include "screens/NewLandscapeScreen.h"

SetUpScreensService& SetUpScreensService::Instance() {
  static SetUpScreensService s_instance;
  return s_instance;
}

bool SetUpScreensService::IsUsingCustomLandscape() { return NewLandscapeScreen::c_bIsUsingCustomLandscape; }

bool SetUpScreensService::IsLandscapeSetUpDone(TaskObject* pSetUp) {
  const auto* pWrapper = dynamic_cast<const LandscapeScreenWrapper*>(pSetUp);
  return pWrapper && pWrapper->GetStartFlag();
}
