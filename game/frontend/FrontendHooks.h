// FrontendHooks: what the front-end manager, its focus helper and the screen
// base ask of front-end parts that are built above them or later: the
// screens the return from a game pushes, the first-run wizard, the pause
// menu, the chat manager, the network match lock and utilities, the event
// inbox, the on-screen keyboard, the tutorial, the alert screen, the older
// in-screen prompt, layout files, the pop-up count, the location box's
// modal input and whether a window is a navigable menu item.
//
// Reached through g_FrontendHooks; each method says what a caller gets while
// nothing is registered: the part it stands for is absent.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "base/GameInterfaceSlot.h"
#include "frontend/FrontEndCallback.h"
#include "tasks/IFrontEnd.h"

class BaseScreen;
class Message;
class BaseWindow;
class TaskObject;

class FrontendHooks {
 public:
  // ---- Screens the return from a game pushes -----------------------------
  // Each pushes its screen's descriptor (the screen's ScreenStackPush).
  // Unregistered: nothing is pushed.
  virtual void PushRuvaFoyerScreen() = 0;
  virtual void PushRuvaMultiplayerScreen() = 0;
  virtual void PushGameSetUp() = 0;
  virtual void PushNextHoleScreen(int32_t challenge, bool bFlag) = 0;
  virtual void PushRuvaSinglePlayerScreen() = 0;
  virtual void PushCampaignScreen() = 0;
  virtual void PushTournamentScreen() = 0;
  virtual void PushCareerScreen() = 0;
  // SelectHoleScreen with its class-wide chosen course.
  virtual void PushSelectHoleScreen() = 0;
  virtual void PushRuvaChallengeTypeScreen() = 0;
  // RuvaChallengeHoleScreen with its class-wide game type.
  virtual void PushRuvaChallengeHoleScreen() = 0;
  virtual void PushMultiHotSeatScreen() = 0;
  virtual void PushMultiGameTypeScreen() = 0;
  // The next-hole screen's class-wide flags. Unregistered: nothing.
  virtual void SetRestartStandardMatch() = 0;
  virtual void SetReplayCareerHole() = 0;

  // ---- Attract screen, profile choice, hole cells -------------------------
  // The game flow's push of the attract screen and the profile storage's
  // push of the profile choice. Unregistered: nothing is pushed.
  virtual void PushAttractScreen() = 0;
  virtual void PushProfileSelectScreen() = 0;
  // A hole cell of a golf hole-choice grid (HoleGridItem::Create): the
  // identifier, the course, the hole-choice code, the grid it is added to
  // and the blank flag. Unregistered: null, no cell.
  virtual ZymPtr<BaseWindow> CreateHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code,
                                                BaseWindow* pGrid, bool bBlank) = 0;

  // ---- Wizard, pause menu, chat ------------------------------------------
  // IntroWizard::Resume after a pan. Unregistered: nothing.
  virtual void ResumeIntroWizard() = 0;
  // The pause menu (UserProfileHomeScreen) is on screen. Unregistered: no.
  virtual bool IsPauseMenuOnScreen() = 0;
  // UserProfileHomeScreen::ScreenStackPush: pauses the game and pushes the
  // pause menu. Unregistered: no menu, the game runs on.
  virtual void PushPauseMenu() = 0;
  // A new chat manager, not initialised, with one reference for the caller.
  // Unregistered: null, no chat.
  virtual TaskObject* CreateChatManager() = 0;

  // ---- Network -----------------------------------------------------------
  // WiFiGame::EnterLock and LeaveLock, the match lock a front end being torn
  // down takes and the next one gives back. Unregistered: nothing.
  virtual void EnterMatchLock() = 0;
  virtual void LeaveMatchLock() = 0;
  // WiFiGame::IsInPlay. Unregistered: no match in play.
  virtual bool IsMatchInPlay() = 0;
  // WiFiUtils::IsBusy. Unregistered: not busy.
  virtual bool IsNetworkUtilityBusy() = 0;
  // The local gamer's event inbox: its revision, and whether any event is
  // unread. Unregistered: revision 0, nothing unread.
  virtual uint32_t GetInboxRevision() = 0;
  virtual bool HasUnreadInboxEvents() = 0;

  // ---- Keyboard, tutorial, pop-ups, location box -------------------------
  // The on-screen keyboard's window while it is open. Unregistered: null.
  virtual BaseWindow* GetOnScreenKeyboard() = 0;
  // A tutorial runs (BaseTutorial::GetInstance). Unregistered: none.
  virtual bool IsTutorialRunning() = 0;
  // PopupWindow::c_nNumActive. Unregistered: 0.
  virtual uint32_t GetNumActivePopUps() = 0;
  // When the location box exists and holds the input, gives it this update's
  // input and returns true. Unregistered: false, no location box.
  virtual bool GiveInputToModalLocationBox(uint32_t time, uint32_t mask, uint32_t flags) = 0;

  // ---- Alert screen ------------------------------------------------------
  // Makes sure the alert screen exists. Unregistered: nothing.
  virtual void EnsureAlertScreen() = 0;
  // The alert screen is being constructed right now. Unregistered: no.
  virtual bool IsAlertScreenBeingConstructed() = 0;
  // An alert is on screen. Unregistered: none.
  virtual bool IsAlertOnScreen() = 0;
  // The option the alert with the identifier reports (-1 none), and hiding
  // it. Unregistered: -1; nothing.
  virtual int32_t GetAlertOption(const char* pIdentifier) = 0;
  virtual void HideAlert(const char* pIdentifier) = 0;
  // The alert screen exists. Unregistered: no.
  virtual bool AlertScreenExists() = 0;
  // At shut-down every alert goes (GenericScreen::KillEx). Unregistered:
  // nothing.
  virtual void KillAlertScreen() = 0;
  // The alert screen's root window while an alert shows. Unregistered: null.
  virtual BaseWindow* GetAlertRoot() = 0;

  // ---- Older prompt, layout files ----------------------------------------
  // The in-screen prompt list box built under the focused window's root on
  // the current screen; closing it gives the cursor back to the window that
  // had the focus. Unregistered: no prompt, and none of the callbacks runs.
  virtual void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1,
                          const XString& positive2, const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                          const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) = 0;
  virtual void OnClosePrompt() = 0;
  // FrontEndParserMan::ParseFile: reads the screen's layout file. False
  // when the file was not read. Unregistered: false (the caller logs).
  virtual bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) = 0;

  // ---- Menu items --------------------------------------------------------
  // Whether the window is a menu item the cursor may stop on
  // (BaseMenuItem::IsNavigable); the wrapped text asks it of its parent.
  // Unregistered: no, no window is such an item.
  virtual bool IsNavigableMenuItem(BaseWindow* pWindow) = 0;

  // ---- Controls screen ---------------------------------------------------
  // The key-binding items' questions and notices to the controls screen.
  // Unregistered: no such screen; every input is relevant and the notices
  // do nothing.
  virtual bool IsControlsScreenOpen() = 0;
  virtual bool IsRelevantControlInput(const Message* pMessage) = 0;
  virtual void LockControlsScreen(bool bLock) = 0;
  virtual void UpdateMappingDisplays() = 0;
  virtual void SetKeyChanged(bool bChanged) = 0;

  // ---- Screens that close an artillery game ------------------------------
  // ResultsScreen::ScreenStackPush with the statistic lines (copied) and
  // the continue callback; whether a results screen exists; and
  // PostSinglePlayerScreen::ScreenStackPush with the continue callback.
  // Unregistered: no screen, no results screen, the callback never runs.
  virtual void PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) = 0;
  virtual bool HasResultsScreen() = 0;
  virtual void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) = 0;

  // ---- The single-player chain's next games -------------------------------
  // CampaignGameScreen::Play, DLCCampaignScreen::Play and
  // PuzzleGameScreen::Play with the index and the team last used; true when
  // the game was set up. Unregistered: false, and the chain ends.
  virtual bool PlayCampaign(uint32_t index) = 0;
  virtual bool PlayWarZoneMission(uint32_t index) = 0;
  virtual bool PlayPuzzle(uint32_t index) = 0;

 protected:
  ~FrontendHooks() = default;
};

extern GameInterfaceSlot<FrontendHooks> g_FrontendHooks;
