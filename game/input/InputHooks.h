// InputHooks: the links from the input translator, the input players, the
// text editors and the mouse pointer to the services that live outside this
// area: the front-end manager with its screens, windows and alert, the
// controls screen, the game flow, the application and its window, the sound
// service, the text renderer, the keyboard layout, the turn logic with the
// match synchronisation, and the replay manager. Each service fills its
// entries when it starts and clears them when it stops; an empty entry means
// the service is not running, and the caller then does what the comment
// beside the entry says.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"

class BaseWindow;
class StaticText;
class IUnknown;
struct VPadStatus;

struct InputHooks {
  // ---- Front end ------------------------------------------------------
  // The front-end manager exists (empty: it does not).
  bool (*HasFrontendMan)() = nullptr;
  // The manager has an active screen (empty: none).
  bool (*HasActiveScreen)() = nullptr;
  // The generic screen exists and shows an alert (empty: no alert).
  bool (*IsAlertOnScreen)() = nullptr;
  // Raise the manager's wheel-up or wheel-down flag (empty: nothing).
  void (*SetWheelUp)() = nullptr;
  void (*SetWheelDown)() = nullptr;
  // The controls screen exists (empty: it does not).
  bool (*IsControlsScreenOpen)() = nullptr;
  // The root window of the active screen, and of the alert while one shows
  // (empty or null: no screen).
  BaseWindow* (*GetActiveScreenRoot)() = nullptr;
  BaseWindow* (*GetAlertRoot)() = nullptr;
  // The window with the cursor (empty: none).
  BaseWindow* (*GetFocusedWindow)() = nullptr;
  // The manager's mouse-change flag; reading it clears it (empty: false).
  bool (*IsMouseDirty)() = nullptr;
  // Window tree and window operations (empty: a window without children or
  // parent, not selectable, not modal, with nothing under the point and no
  // cursor over it; the cursor events then go nowhere).
  BaseWindow* (*GetFirstChild)(BaseWindow* pWindow) = nullptr;
  BaseWindow* (*GetNextSibling)(BaseWindow* pWindow) = nullptr;
  BaseWindow* (*GetParent)(BaseWindow* pWindow) = nullptr;
  bool (*IsSelectable)(BaseWindow* pWindow) = nullptr;
  bool (*IsUnder)(BaseWindow* pWindow, const XVector3& point) = nullptr;
  bool (*IsModal)(BaseWindow* pWindow) = nullptr;
  bool (*HasCursorOver)(BaseWindow* pWindow) = nullptr;
  void (*OnCursorOut)(BaseWindow* pWindow) = nullptr;
  void (*OnCursorOver)(BaseWindow* pWindow) = nullptr;

  // ---- Game flow ------------------------------------------------------
  // The game flow's state; false when there is no game flow (empty: none).
  bool (*GetGameFlowState)(uint32_t& state) = nullptr;
  // GameFlow::ChangeStateRequest (empty: the request is lost).
  void (*ChangeStateRequest)(uint32_t request) = nullptr;
  // The game flow counts an open modal screen (empty: none is open).
  bool (*IsModalScreenOpen)() = nullptr;

  // ---- Application ----------------------------------------------------
  // Minimise the application, save a screenshot (no name, no storage),
  // tell it that its window was restored (empty: nothing).
  void (*MinimizeApp)() = nullptr;
  void (*SaveScreenShot)() = nullptr;
  void (*AppRestored)() = nullptr;
  // The mouse position in window pixels from the top left and the window's
  // size; false when unknown (empty: taken from the input service's
  // normalised position, which gives the same fractions of the window).
  bool (*GetMouseWindowPosition)(float& px, float& py, float& width, float& height) = nullptr;
  // The show-mouse-location option "/SHOWMOUSELOCATION" (empty: clear).
  bool (*IsShowMouseLocation)() = nullptr;
  // The mouse-location overlay: a text instance of the resource "Font" in
  // scene 33, placed every frame at (front-end frustum left + 10, front-end
  // frustum value 2 + 25, 0), scale (10, 10, 0), justification 5, with an
  // empty text (empty: no overlay).
  void* (*CreateLocationText)() = nullptr;
  void (*PlaceLocationText)(void* pText) = nullptr;
  void (*ReleaseLocationText)(void* pText) = nullptr;
  // The render manager's debug lines (empty: not drawn).
  void (*ClearDebugLines)() = nullptr;
  void (*DrawDebugLine)(uint32_t scene, const XVector3& from, const XVector3& to, uint8_t r, uint8_t g, uint8_t b,
                        bool bLast) = nullptr;

  // ---- Sound ----------------------------------------------------------
  // SoundMan::PlaySound of bank 17 "FrontEnd"; the sound service fills it
  // while it exists (empty: silent).
  void (*PlayFrontendSound)(uint32_t index) = nullptr;

  // ---- Text editors ---------------------------------------------------
  // The system time in milliseconds (empty: a steady clock).
  uint32_t (*GetSystemTimeMs)() = nullptr;
  // The current event record's Carbon modifier word (empty: none).
  uint32_t (*GetEventModifiers)() = nullptr;
  // The current keyboard layout's characters for a key: fills up to
  // `capacity` UTF-16 units and their count; the result is 0 or the layout
  // service's error code (empty: no layout data, every key types "*").
  int32_t (*TranslateKey)(uint32_t key, uint32_t modifierByte, uint16_t* pOut, uint32_t capacity,
                          uint32_t* pCount) = nullptr;
  // The front-end text that shows an editor's text, a counted object
  // (empty: the reference is not counted, the label stays, no character
  // fits, widths are 0, the position is the origin with scale 1).
  void (*AddRefTextItem)(StaticText* pItem) = nullptr;
  void (*ReleaseTextItem)(StaticText* pItem) = nullptr;
  void (*SetTextItemLabel)(StaticText* pItem, const char* pText) = nullptr;
  // Characters of the item's font that fit in the width.
  uint32_t (*GetTextItemCharsInWidth)(StaticText* pItem, float width) = nullptr;
  // Width of the text in the item's font.
  float (*GetTextItemTextWidth)(StaticText* pItem, const char* pText) = nullptr;
  void (*GetTextItemPlacement)(StaticText* pItem, XVector3& position, float& scaleY) = nullptr;
  // The caret: a text instance of the resource "Font" in the scene, with
  // the text "|", scale (15, 15, 0), hidden at first (empty: no caret).
  void* (*CreateCaret)(uint32_t scene) = nullptr;
  void (*SetCaretVisible)(void* pCaret, bool bVisible) = nullptr;
  void (*SetCaretPosition)(void* pCaret, const XVector3& position) = nullptr;
  void (*ReleaseCaret)(void* pCaret) = nullptr;

  // ---- Turn logic, game slots and match synchronisation ---------------
  // The game slot of the side whose turn it is; false when there is no
  // turn logic (empty: none).
  bool (*GetTurnSlot)(int32_t& slot) = nullptr;
  // A game slot's input player and control (empty: the common game data's,
  // when it exists; otherwise no player and control 4).
  IUnknown* (*GetSlotPlayer)(uint32_t slot) = nullptr;
  uint32_t (*GetSlotControl)(uint32_t slot) = nullptr;
  // WiFiGame::SetInput and WiFiGame::GetInput; GetInput is false when no
  // status has come for this step (empty: nothing sent, nothing received).
  void (*NetSetInput)(const VPadStatus* pStatus) = nullptr;
  bool (*NetGetInput)(VPadStatus* pStatus) = nullptr;

  // ---- Replays --------------------------------------------------------
  // The replay manager exists and records (its state 0), and records one
  // status (empty: nothing is recorded).
  bool (*IsReplayRecording)() = nullptr;
  void (*RecordInput)(uint32_t time, const VPadStatus* pStatus) = nullptr;
};

extern InputHooks g_InputHooks;
