// SetUpScreensService: the game set-up screens' answers to the areas
// below them (ISetUpScreens): whether the match plays on a landscape the
// host sent (NewLandscapeScreen), and whether the landscape preview task
// has raised its start flag (LandscapeScreenWrapper); and the marks a game
// start leaves on the single-player menu (a quick game entered) and on the
// local match set-up (returned after a game). The program's composition
// registers Instance() in g_SetUpScreens.
#pragma once

#include "screens/api/SetUpScreensFallback.h"

class SetUpScreensService final : public SetUpScreensFallback {
 public:
  // The program's one service.
  static SetUpScreensService& Instance();

  // NewLandscapeScreen::c_bIsUsingCustomLandscape.
  bool IsUsingCustomLandscape() override;
  // The task is the preview task and its start flag is up; a task of any
  // other class never reports done.
  bool IsLandscapeSetUpDone(TaskObject* pSetUp) override;
  // SinglePlayerScreen::c_bQuickGameEntered and
  // GameSetUp::c_bReturnedAfterGame set.
  void MarkQuickGameEntered() override;
  void SetReturnedAfterGame() override;
};
