// ScreensService: what the golf front end's screens answer the areas below
// them (IScreens): the attract screen the game flow opens on, the profile
// choice the profile storage pushes, the screens the rebuild of the stack
// pushes (the foyer for every return, the single-player menu, the career
// course choice and the career hole choice for a career game, and the
// others the return's code names) with the next-hole screen's two
// class-wide marks, the hole cells of the hole-choice grids, the first-run
// wizard's box after a pan, the pause menu (its push and whether it is on
// screen), the controls screen's side of the key-binding items (whether
// the screen is open, which inputs may become a binding, the lock while a
// row captures, the rows' binding texts and the changed flag), the results
// screen and single-player summary pushed at the end of an artillery game,
// and the single-player chain's next games. The program's composition
// registers Instance() in g_Screens.
#pragma once

#include "screens/api/ScreensFallback.h"

class ScreensService final : public ScreensFallback {
 public:
  static ScreensService& Instance();

  // The first-run wizard's box again after a pan.
  void ResumeIntroWizard() override;
  void PushRuvaFoyerScreen() override;
  void PushRuvaSinglePlayerScreen() override;
  // The golf multiplayer menu and the local match set-up (rebuild code 1).
  void PushRuvaMultiplayerScreen() override;
  void PushGameSetUp() override;
  void PushCareerScreen() override;
  // The career hole choice of its class-wide chosen course.
  void PushSelectHoleScreen() override;
  // The challenge type choice, and the challenge hole choice of its
  // class-wide game type (the rebuild after a challenge game).
  void PushRuvaChallengeTypeScreen() override;
  void PushRuvaChallengeHoleScreen() override;
  void PushAttractScreen() override;
  void PushProfileSelectScreen() override;
  BaseWindow* CreateHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code, BaseWindow* pGrid,
                                 bool bBlank) override;

  // ---- Controls screen (ControllerScreenPC) ---------------------------------
  bool IsControlsScreenOpen() override;
  bool IsRelevantControlInput(const Message* pMessage) override;
  void LockControlsScreen(bool bLock) override;
  void UpdateMappingDisplays() override;
  void SetKeyChanged(bool bChanged) override;

  // ---- End of an artillery game -----------------------------------------------
  // ResultsScreen::ScreenStackPush, the callback run from the front end's
  // queue or at once by the screen.
  void PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) override;
  // ResultsScreen::c_pTheInstance is set.
  bool HasResultsScreen() override;
  // PostSinglePlayerScreen::ScreenStackPush.
  void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) override;
  bool PlayCampaign(uint32_t index) override;
  bool PlayWarZoneMission(uint32_t index) override;
  bool PlayPuzzle(uint32_t index) override;

  // Runs the choice (the bound callbacks' target).
  void RunChoice(ScreenChoiceCallback pChoice);

  // ---- Next hole, pause menu --------------------------------------------------
  void PushNextHoleScreen(int32_t challenge, bool bFlag) override;

  // ---- Hot-seat set-up and course choice, tournament, campaign -------------
  // The rebuild after a hot-seat match (its choices reset, the line-up
  // kept), then the course choice on top.
  void PushMultiHotSeatScreen() override;
  void PushMultiGameTypeScreen() override;
  void PushCampaignScreen() override;
  void PushTournamentScreen() override;
  void SetRestartStandardMatch() override;
  void SetReplayCareerHole() override;
  bool IsPauseMenuOnScreen() override;
  void PushPauseMenu() override;
};
