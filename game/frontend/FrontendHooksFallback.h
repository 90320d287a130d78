// What callers of FrontendHooks get while nothing is registered: every part
// the interface stands for is absent. Tests derive their fakes from it.
#pragma once

#include "frontend/FrontendHooks.h"

// Implements FrontendHooks without data members: the answers are constants and the once-only log
// flags are statics inside the methods. Those flags are therefore shared by all objects of this
// class and of classes derived from it. A derived fake overrides just the calls it cares about and
// inherits harmless answers for the rest, and an inherited push still logs its warning. The
// override keyword makes a changed signature in the interface fail to compile here instead of
// quietly adding a new method.
class FrontendHooksFallback : public FrontendHooks {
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
  // Returns an empty pointer here, so an override that builds an item must expect callers prepared
  // for both.
  ZymPtr<BaseWindow> CreateHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code, BaseWindow* pGrid,
                                        bool bBlank) override;
  void ResumeIntroWizard() override;
  bool IsPauseMenuOnScreen() override;
  void PushPauseMenu() override;
  TaskObject* CreateChatManager() override;
  void EnterMatchLock() override;
  void LeaveMatchLock() override;
  bool IsMatchInPlay() override;
  bool IsNetworkUtilityBusy() override;
  uint32_t GetInboxRevision() override;
  bool HasUnreadInboxEvents() override;
  BaseWindow* GetOnScreenKeyboard() override;
  bool IsTutorialRunning() override;
  uint32_t GetNumActivePopUps() override;
  bool GiveInputToModalLocationBox(uint32_t time, uint32_t mask, uint32_t flags) override;
  void EnsureAlertScreen() override;
  bool IsAlertScreenBeingConstructed() override;
  bool IsAlertOnScreen() override;
  // The answer here is -1 for whatever identifier is asked.
  int32_t GetAlertOption(const char* pIdentifier) override;
  void HideAlert(const char* pIdentifier) override;
  bool AlertScreenExists() override;
  void KillAlertScreen() override;
  BaseWindow* GetAlertRoot() override;
  // A fake that needs an answer to the prompt must override this and run one of the callbacks
  // itself.
  void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1, const XString& positive2,
                  const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                  const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) override;
  void OnClosePrompt() override;
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override;
  bool IsNavigableMenuItem(BaseWindow* pWindow) override;
  bool IsControlsScreenOpen() override;
  // True here, unlike the other yes-or-no queries in the class.
  bool IsRelevantControlInput(const Message* pMessage) override;
  void LockControlsScreen(bool bLock) override;
  void UpdateMappingDisplays() override;
  void SetKeyChanged(bool bChanged) override;
  void PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) override;
  bool HasResultsScreen() override;
  void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) override;
  // The three Play methods report by their result whether something started; here it is false.
  bool PlayCampaign(uint32_t index) override;
  bool PlayWarZoneMission(uint32_t index) override;
  bool PlayPuzzle(uint32_t index) override;
};
