// IScreens: what the areas below the front end's screens ask of them: the
// screens the rebuild of the stack after a game pushes (with the next-hole
// screen's two class-wide marks), the attract screen the game flow opens
// on, the profile choice the profile storage pushes, the hole cells of the
// hole-choice grids, the first-run wizard's resumption after a pan, the
// pause menu, the controls screen's side of the key-binding items, the
// screens that close an artillery game (match results and single-player
// summary), and the single-player chain's next games.
//
// Reached through g_Screens; each method says what a caller gets while
// nothing is registered: the screen it stands for is not built.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "base/GameInterfaceSlot.h"

class BaseWindow;
class Message;

// A callback a screen runs from the front end's deferred queue when the
// player makes the choice it stands for; null offers no such choice.
using ScreenChoiceCallback = void (*)();

// One coloured line of the match results.
struct ResultLine {
  XString m_Text;
  XColor4ub m_Colour = {0, 0, 0, 0};
};

class IScreens {
 public:
  // ---- Screens the rebuild of the stack after a game pushes ---------------
  // Each pushes its screen (the screen's ScreenStackPush). Unregistered:
  // nothing is pushed, and the first push of each says so in the log.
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
  // The next-hole screen's class-wide marks. Unregistered: nothing.
  virtual void SetRestartStandardMatch() = 0;
  virtual void SetReplayCareerHole() = 0;

  // ---- Attract screen, profile choice, hole cells, wizard, pause menu -----
  // The game flow's push of the attract screen and the profile storage's
  // push of the profile choice. Unregistered: nothing is pushed.
  virtual void PushAttractScreen() = 0;
  virtual void PushProfileSelectScreen() = 0;
  // A hole cell of a golf hole-choice grid (HoleGridItem::Create): the
  // identifier, the course, the hole-choice code, the grid it is added to
  // and the blank flag; the caller takes over the reference it carries
  // (ZymPtr::Attach), so that this area needs no window's definition.
  // Unregistered: null, no cell.
  virtual BaseWindow* CreateHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code, BaseWindow* pGrid,
                                         bool bBlank) = 0;
  // IntroWizard::Resume after a pan. Unregistered: nothing.
  virtual void ResumeIntroWizard() = 0;
  // The pause menu (UserProfileHomeScreen) is on screen. Unregistered: no.
  virtual bool IsPauseMenuOnScreen() = 0;
  // UserProfileHomeScreen::ScreenStackPush: pauses the game and pushes the
  // pause menu. Unregistered: no menu, the game runs on.
  virtual void PushPauseMenu() = 0;

  // ---- Controls screen ----------------------------------------------------
  // The controls screen exists. Unregistered: it does not.
  virtual bool IsControlsScreenOpen() = 0;
  // Whether the message suits the screen's current tab: key messages on the
  // keyboard tabs, joystick messages on the joystick tab. Unregistered:
  // always.
  virtual bool IsRelevantControlInput(const Message* pMessage) = 0;
  // Locks or unlocks the screen, rebuilds the binding text of every item,
  // notes that a binding changed. Unregistered: nothing.
  virtual void LockControlsScreen(bool bLock) = 0;
  virtual void UpdateMappingDisplays() = 0;
  virtual void SetKeyChanged(bool bChanged) = 0;

  // ---- Screens that close an artillery game --------------------------------
  // ResultsScreen::ScreenStackPush with the lines of the match statistics
  // (count of them, copied by the screen) and the continue callback;
  // whether a results screen exists; and
  // PostSinglePlayerScreen::ScreenStackPush with the continue callback.
  // Unregistered: no screen, no results screen, the callback never runs.
  virtual void PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) = 0;
  virtual bool HasResultsScreen() = 0;
  virtual void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) = 0;

  // ---- The single-player chain's next games --------------------------------
  // CampaignGameScreen::Play, DLCCampaignScreen::Play and
  // PuzzleGameScreen::Play with the index; true when the game was set up.
  // Unregistered: false, and the chain ends.
  virtual bool PlayCampaign(uint32_t index) = 0;
  virtual bool PlayWarZoneMission(uint32_t index) = 0;
  virtual bool PlayPuzzle(uint32_t index) = 0;

 protected:
  ~IScreens() = default;
};

extern GameInterfaceSlot<IScreens> g_Screens;
