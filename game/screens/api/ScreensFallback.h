// What callers of IScreens get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "screens/api/IScreens.h"

// Implements each pure method of IScreens, which makes the class concrete. A method added to the
// interface needs an override here too, or the default instance behind g_Screens no longer
// compiles.
class ScreensFallback : public IScreens {
 public:
  void PushRuvaFoyerScreen() override;
  void PushRuvaMultiplayerScreen() override;
  void PushGameSetUp() override;
  void PushNextHoleScreen(int32_t challenge, bool bFlag) override;
  void PushRuvaSinglePlayerScreen() override;
  void PushCampaignScreen() override;
  void PushTournamentScreen() override;
  void PushCareerScreen() override;
  void PushSelectHoleScreen() override;
  void PushRuvaChallengeTypeScreen() override;
  void PushRuvaChallengeHoleScreen() override;
  void PushMultiHotSeatScreen() override;
  void PushMultiGameTypeScreen() override;
  void SetRestartStandardMatch() override;
  void SetReplayCareerHole() override;
  void PushAttractScreen() override;
  void PushProfileSelectScreen() override;
  // An override that returns a real cell must hand over one reference with it, since the caller
  // attaches the pointer without adding its own.
  BaseWindow* CreateHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code, BaseWindow* pGrid,
                                 bool bBlank) override;
  void ResumeIntroWizard() override;
  bool IsPauseMenuOnScreen() override;
  void PushPauseMenu() override;
  bool IsControlsScreenOpen() override;
  bool IsRelevantControlInput(const Message* pMessage) override;
  void LockControlsScreen(bool bLock) override;
  void UpdateMappingDisplays() override;
  void SetKeyChanged(bool bChanged) override;
  void PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) override;
  bool HasResultsScreen() override;
  void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) override;
  // An override that returns true tells the caller that a game was set up, so the chain goes on.
  bool PlayCampaign(uint32_t index) override;
  bool PlayWarZoneMission(uint32_t index) override;
  bool PlayPuzzle(uint32_t index) override;

  // Public and virtual, unlike the protected destructor of IScreens: a derived fake can be deleted
  // through a ScreensFallback pointer, but not through an IScreens pointer.
  virtual ~ScreensFallback() = default;
};
