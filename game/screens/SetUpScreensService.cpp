/*
 * Reads and sets static flags of the screen classes, so the service itself holds no state.
 */
#include "screens/SetUpScreensService.h"

#include "screens/foyer/SinglePlayerScreen.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/landscape/NewLandscapeScreen.h"
#include "screens/setup/GameSetUp.h"

SetUpScreensService& SetUpScreensService::Instance() {
  static SetUpScreensService s_instance;
  return s_instance;
}

bool SetUpScreensService::IsUsingCustomLandscape() { return NewLandscapeScreen::c_bIsUsingCustomLandscape; }

bool SetUpScreensService::IsLandscapeSetUpDone(TaskObject* pSetUp) {
  // The cast gives null for a null task too, and the && then returns false before the flag is
  // read.
  const auto* pWrapper = dynamic_cast<const LandscapeScreenWrapper*>(pSetUp);
  return pWrapper && pWrapper->GetStartFlag();
}

void SetUpScreensService::MarkQuickGameEntered() { SinglePlayerScreen::c_bQuickGameEntered = true; }

void SetUpScreensService::SetReturnedAfterGame() { GameSetUp::c_bReturnedAfterGame = true; }
