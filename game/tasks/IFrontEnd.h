// IFrontEnd: what areas below the front end ask of it: the front-end
// manager and its screen stack, the screens the game flow pushes and the
// single-player chain plays, the modal alerts, the window tree that the
// mouse pointer walks, the text items that the text editors draw into, the
// controls screen of the key remapping, the profile choice of the profile
// storage, the screens that close a game (scorecard, match results,
// single-player summary), and the localised texts.
//
// Reached through g_FrontEnd; each method says what a caller gets while the
// front-end area is not registered. A registered front end without its
// manager (in a game) answers the same.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class BaseWindow;
class IXCamera;
class IXResourceInstance;
class Message;
class MultiLineText;
class StaticText;
class TaskObject;

// A callback a screen runs from the front end's deferred queue when the
// player makes the choice it stands for; null offers no such choice.
using ScreenChoiceCallback = void (*)();

// One coloured line of the match results.
struct ResultLine {
  XString m_Text;
  XColor4ub m_Colour = {0, 0, 0, 0};
};

class IFrontEnd {
 public:
  // ---- Manager and screens -----------------------------------------------
  // Whether the front-end manager exists. Unregistered: it does not.
  virtual bool HasFrontendMan() = 0;
  // FrontendMan::InitCamera with the game camera. Unregistered: nothing.
  virtual void InitCamera(IXCamera* pGameCamera) = 0;
  // FrontendMan::c_vStageLeft and c_vStageCentre, the stage positions the
  // splash logo is placed by. Unregistered: both (0, 0, 214), the stage's
  // starting positions.
  virtual XVector3 GetStageLeft() = 0;
  virtual XVector3 GetStageCentre() = 0;
  // FrontendMan::ApplyCameraShake: adds the amount to the front-end
  // camera's shake (capped at 10). Unregistered: nothing, no front-end
  // camera exists.
  virtual void ApplyCameraShake(float amount) = 0;
  // FrontendMan::InGame on the new manager of a game. Unregistered: nothing.
  virtual void FrontendInGame() = 0;
  // AttractScreen::ScreenStackPush and UserProfileHomeScreen::ScreenStackPush.
  // Unregistered: no screen.
  virtual void PushAttractScreen() = 0;
  virtual void PushHomeMenu() = 0;
  // Pushes the profile choice screen. Unregistered: nothing.
  virtual void PushProfileSelectScreen() = 0;
  // FrontendMan::ScreenStackClear and popping screens. Unregistered: nothing.
  virtual void ClearScreenStack() = 0;
  virtual void ScreenStackPop(int32_t count) = 0;
  // The manager rebuilds the front end on returning from a game.
  // Unregistered: nothing.
  virtual void ReturnFromGame() = 0;
  // The manager has an active screen. Unregistered: none.
  virtual bool HasActiveScreen() = 0;
  // Hides the tree of the active screen's window. Unregistered: nothing.
  virtual void HideActiveScreenWindow() = 0;
  // A screen transition is pending or a camera pan runs. Unregistered:
  // neither.
  virtual bool IsScreenChanging() = 0;
  // The home menu is on screen. Unregistered: it is not.
  virtual bool IsHomeMenuOnScreen() = 0;
  // The single-player chain's next games: CampaignGameScreen::Play,
  // DLCCampaignScreen::Play, PuzzleGameScreen::Play; true when the game was
  // set up. Unregistered: false, and the chain ends.
  virtual bool PlayCampaign(uint32_t index) = 0;
  virtual bool PlayWarZoneMission(uint32_t index) = 0;
  virtual bool PlayPuzzle(uint32_t index) = 0;
  // The front-end manager (FrontendMan::c_pTheInstance) as the parent task
  // of the landscape theme's ambience sounds. No area answers it yet:
  // serving it would change where the ambience sounds hang. Every caller
  // gets the fallback, null (the sounds are made without a parent task),
  // which says so once in the log.
  virtual TaskObject* GetFrontendManTask() = 0;

  // ---- Screens that close a game ----------------------------------------
  // ScorecardScreen::ScreenStackPush with the next-hole callback (null: no
  // next hole is offered) and the leave-course callback. Unregistered: no
  // screen; neither callback is ever run.
  virtual void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) = 0;
  // ScorecardScreen::c_pTheInstance is set. Unregistered: no scorecard.
  virtual bool HasScorecardScreen() = 0;
  // The choice the scorecard stored: 1 next hole or decline the challenge,
  // 2 leave the course, 3 accept the challenge, 4 next hole after a
  // challenge, 5 replay the standard game, 6 retry; 0 while none is made.
  // Unregistered: 0.
  virtual uint32_t GetScorecardChoice() = 0;
  // ResultsScreen::ScreenStackPush with the lines of the match statistics
  // (count of them, copied by the screen) and the continue callback.
  // Unregistered: no screen; the callback is never run.
  virtual void PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) = 0;
  // ResultsScreen::c_pTheInstance is set. Unregistered: no results screen.
  virtual bool HasResultsScreen() = 0;
  // PostSinglePlayerScreen::ScreenStackPush with the continue callback.
  // Unregistered: no screen; the callback is never run.
  virtual void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) = 0;

  // ---- Alerts ------------------------------------------------------------
  // Makes sure the alert manager exists. Unregistered: nothing.
  virtual void EnsureAlertManager() = 0;
  // Whether the alert manager exists. Unregistered: no.
  virtual bool AlertManagerExists() = 0;
  // An alert is on screen. Unregistered: none.
  virtual bool IsAlertOnScreen() = 0;
  // The option the alert with the text key reports (-1 for none), hides
  // that alert, removes every alert. Unregistered: no alert (-1, nothing).
  virtual int32_t GetAlertOption(const char* pKey) = 0;
  virtual void HideAlert(const char* pKey) = 0;
  virtual void KillAlerts() = 0;

  // ---- Mouse and windows -------------------------------------------------
  // The manager's wheel flags and its mouse-change flag (reading clears it).
  // Unregistered: nothing; false.
  virtual void SetWheelUp() = 0;
  virtual void SetWheelDown() = 0;
  virtual bool IsMouseDirty() = 0;
  // The frame of the manager's mouse pointer sprite: 0 the pointing hand,
  // 1 the gripping hand the golf camera shows while the view is dragged.
  // Unregistered: nothing.
  virtual void SetPointerFrame(uint32_t frame) = 0;
  // The root window of the active screen and of the alert while one shows,
  // and the window with the cursor. Unregistered: null.
  virtual BaseWindow* GetActiveScreenRoot() = 0;
  virtual BaseWindow* GetAlertRoot() = 0;
  virtual BaseWindow* GetFocusedWindow() = 0;
  // The window tree and the cursor events. Unregistered: a window without
  // children or parent, not selectable, not modal, with nothing under the
  // point and no cursor over it; the cursor events go nowhere.
  virtual BaseWindow* GetFirstChild(BaseWindow* pWindow) = 0;
  virtual BaseWindow* GetNextSibling(BaseWindow* pWindow) = 0;
  virtual BaseWindow* GetParent(BaseWindow* pWindow) = 0;
  virtual bool IsSelectable(BaseWindow* pWindow) = 0;
  virtual bool IsUnder(BaseWindow* pWindow, const XVector3& point) = 0;
  virtual bool IsModal(BaseWindow* pWindow) = 0;
  virtual bool HasCursorOver(BaseWindow* pWindow) = 0;
  virtual void OnCursorOut(BaseWindow* pWindow) = 0;
  virtual void OnCursorOver(BaseWindow* pWindow) = 0;

  // ---- Text items --------------------------------------------------------
  // The front-end text that shows an editor's text, a counted object.
  // Unregistered: the reference is not counted, the label stays, no
  // character fits, widths are 0, the position is the origin with scale 1.
  virtual void AddRefTextItem(StaticText* pItem) = 0;
  virtual void ReleaseTextItem(StaticText* pItem) = 0;
  virtual void SetTextItemLabel(StaticText* pItem, const char* pText) = 0;
  // Characters of the item's font that fit in the width.
  virtual uint32_t GetTextItemCharsInWidth(StaticText* pItem, float width) = 0;
  // Width of the text in the item's font.
  virtual float GetTextItemTextWidth(StaticText* pItem, const char* pText) = 0;
  virtual void GetTextItemPlacement(StaticText* pItem, XVector3& position, float& scaleY) = 0;

  // ---- Controls screen ---------------------------------------------------
  // The controls screen exists. Unregistered: it does not.
  virtual bool IsControlsScreenOpen() = 0;
  // Whether the message suits the screen's current tab: key messages on the
  // keyboard tabs, joystick messages on the joystick tab. Unregistered: always.
  virtual bool IsRelevantControlInput(const Message* pMessage) = 0;
  // Locks or unlocks the screen, rebuilds the binding text of every item,
  // notes that a binding changed, clears the manager's pad. Unregistered:
  // nothing.
  virtual void LockControlsScreen(bool bLock) = 0;
  virtual void UpdateMappingDisplays() = 0;
  virtual void SetKeyChanged(bool bChanged) = 0;
  virtual void ClearFrontendPad() = 0;

  // ---- Localised text ----------------------------------------------------
  // TextMan::LoadLanguageFile and FreeLanguageFile. Unregistered: no
  // language.
  virtual void LoadLanguageFile() = 0;
  virtual void FreeLanguageFile() = 0;
  // The current language. Unregistered: 14, the text service's default.
  virtual uint32_t GetLanguage() = 0;
  // The localised text of a key. Unregistered: the key itself.
  virtual XString GetText(const char* pKey) = 0;

  // ---- Wrapped texts -----------------------------------------------------
  // A front-end wrapped text owned by a caller below the front end (the
  // HUD's help panel) through these calls: made and laid out with the
  // given line height, gap, position, layer, rolling, area height,
  // justification and looping, its lines hung under the parent; given a
  // key to localise and wrap to the width; stepped; shown or hidden; and
  // freed with its lines, which leave the parent. Unregistered: no text is
  // made (null) and the other calls do nothing.
  virtual MultiLineText* CreateMultiLineText(float lineHeight, float lineGap, const XVector2f& position, uint8_t layer,
                                             bool bRolling, float areaHeight, uint32_t justification, bool bLoop,
                                             IXResourceInstance* pParent) = 0;
  virtual void SetMultiLineText(MultiLineText* pText, const char* pKey, float width, uint32_t time) = 0;
  virtual void UpdateMultiLineText(MultiLineText* pText) = 0;
  virtual void SetMultiLineTextVisible(MultiLineText* pText, bool bVisible) = 0;
  virtual void DestroyMultiLineText(MultiLineText* pText) = 0;

 protected:
  ~IFrontEnd() = default;
};

extern GameInterfaceSlot<IFrontEnd> g_FrontEnd;
