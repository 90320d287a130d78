#include "screens/SetUpScreensService.h"

#include "screens/NewLandscapeScreen.h"

SetUpScreensService& SetUpScreensService::Instance() {
  static SetUpScreensService s_instance;
  return s_instance;
}

bool SetUpScreensService::IsUsingCustomLandscape() { return NewLandscapeScreen::c_bIsUsingCustomLandscape; }
