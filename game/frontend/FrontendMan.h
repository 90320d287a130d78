// FrontendMan: the singleton manager of the front end, a task under the game
// flow for as long as the front end exists (also while a game is played, so
// that in-game screens can show). Every front-end screen is its child task.
// It owns the screen stack (20 descriptors, only the top one with a live
// screen) and the list of popped descriptors waiting to be freed; the
// transitions, forced at once or run as a pan of the background camera; the
// deferred callback queue and the rule of when queued button callbacks run
// (never while a transition is pending or a pan runs); the focus helper and
// the gate in front of it; the rebuild of the stack after a game; the
// background camera's rest position and shake; the mouse pointer sprite
// with its idle fade; the new-message notice; the front-end sound table;
// and the data of the yes/no prompt screen.
#pragma once

#include <cstdint>
#include <vector>

#include "XApp/XEntityClass.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "frontend/FocusHelper.h"
#include "frontend/FrontEndCallback.h"
#include "input/GamePad.h"
#include "tasks/BaseManager.h"

class BaseMesh;
class BaseScreen;
class BaseWindow;
class CallbackQueue;
class IXCamera;
class LimitedSizeText;
class ScreenStack;
class XSpriteSetInstance;
class XTextInstance;

ZYM_DECLARE_CLASS(FrontendMan);

class FrontendMan : public BaseManager {
  ZYM_CLASS_EX(FrontendMan, XEntityClass);

 public:
  // Fixed tables: stack and deletion list, callback queue slots.
  static constexpr int32_t kMaxScreens = 20;
  static constexpr uint32_t kCallbackQueueSize = 15;
  // Transition states: settled, requested, carried out by the logic update.
  static constexpr int32_t kTransition_Settled = 0;
  static constexpr int32_t kTransition_Requested = -1;
  static constexpr int32_t kTransition_Running = 1;
  // The shake's cap and its fall per logic update.
  static constexpr float kMaxShake = 10.0f;
  static constexpr float kShakeDecay = 0.2f;
  // Mouse idle: the cap of the stationary count, when the fade starts, and
  // what one moving update takes off.
  static constexpr uint32_t kMouseIdleMax = 15000;
  static constexpr uint32_t kMouseFadeStart = 10000;
  static constexpr uint32_t kMouseWakeStep = 1000;
  // The lowest camera height of the stage.
  static constexpr float kMinCameraY = 27.0f;
  // Front-end sounds played by index.
  static constexpr uint32_t kNumSounds = 11;
  // Scene layers: the unsorted front-end layers, the new-message notice and
  // the pointer.
  static constexpr uint8_t kFirstUnsortedLayer = 22;
  static constexpr uint8_t kLastUnsortedLayer = 30;
  static constexpr uint8_t kNoticeLayer = 39;
  static constexpr uint8_t kPointerLayer = 40;
  // The pointer sprite's frames: the pointing hand and the gripping hand.
  static constexpr uint32_t kPointerFramePoint = 0;
  static constexpr uint32_t kPointerFrameGrip = 1;
  static constexpr uint32_t kNumPointerFrames = 2;
  // The button-hint texts: their count, width, size and layer.
  static constexpr uint32_t kNumHintTexts = 4;
  static constexpr float kHintTextWidth = 400.0f;
  static constexpr float kHintTextSize = 15.0f;
  static constexpr uint8_t kHintTextLayer = 33;
  // The pad identifier of the physical player.
  static constexpr uint32_t kPhysicalPlayerID = 0;
  // The game flow's front-end state.
  static constexpr uint32_t kFlowState_FrontEnd = 3;

  static FrontendMan* c_pTheInstance;
  static const XVector3 c_vStageCentre;
  static const XVector3 c_vStageLeft;
  static const XVector3 c_vStageRight;
  static XVector3 c_vOldMousePosition;
  static uint32_t c_uMouseStationaryCount;
  // Entry 0 blocks front-end input; entry 1 only BlockInput changes.
  static int32_t g_iBlock[2];
  static uint32_t m_eSkin;
  static XString m_sSkin;
  // Set when a front-end manager is destroyed; never cleared.
  static uint8_t g_bBecauseItsNotThere;
  static uint8_t g_bShowMenuStack;

  FrontendMan();
  ~FrontendMan() override;

  // ---- Screen stack ------------------------------------------------------
  // Takes ownership of the descriptor and pushes it. A 21st descriptor is
  // refused (deleted, with a log line).
  void ScreenStackPush(ScreenStack* pDescriptor);
  // Pops the top descriptor into the deletion list; nothing on an empty
  // stack.
  void ScreenStackPop();
  // Pops until the stack is empty.
  void ScreenStackClear();
  // Carries out a requested transition at once; the argument is not used.
  void ScreenStackForceTransition(bool bFlag = false);
  BaseScreen* GetActiveScreen() const { return m_pCurrentScreen; }
  // Counts the changes of the active screen (a screen left, another made
  // active), so that a change shows even when a new screen takes the place
  // in memory of the one before.
  uint32_t GetScreenChanges() const { return m_uScreenChanges; }
  // Refused while the alert screen is being constructed.
  void SetActiveScreen(BaseScreen* pScreen);
  // Rebuilds the stack from the return screen kept in the common game data.
  void ReturnFromGame();
  // The game flow calls it when a game starts.
  void InGame();

  // ---- Callbacks and input -----------------------------------------------
  void AddCallback(const ZymPtr<FrontEndCallback>& pCallback);
  // +1 (on) or -1 (off) to block entry 1 for mask bit 1 and entry 0 for
  // mask bit 0; returns the step.
  static int32_t BlockInput(bool bOn, uint32_t mask);
  // Whether a window may react to the mouse now.
  bool CanAcceptInput(BaseWindow* pWindow) const;
  bool IsMouseVisible() const;
  bool IsMouseDirty();
  void SetMouseDirty() { m_bMouseDirty = 1; }
  // Whether the pointer works the menus: it moved or clicked since the
  // last press of a key or pad button (neither at start).
  bool IsPointerInUse() const { return m_bPointerInUse != 0; }
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) override;

  // ---- Presentation ------------------------------------------------------
  // Front-end sound 0 to 10; nothing for larger indices or while loading.
  static void PlaySound(uint32_t index);
  void ApplyCameraShake(float amount);
  // Places the camera at (0, 0, 59) looking at (0, 0, 58); it becomes the
  // background camera the pans and the shake move.
  void InitCamera(IXCamera* pCamera);
  static void SetSkin(uint32_t skin);
  // Hides the four button-hint texts.
  void ForceHideHintText();
  void StartLandscapeEditor() {}
  void StartLandscapePreview(bool, const void*, uint32_t) {}
  void ExitLandscapeEditor() {}
  void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1, const XString& positive2,
                  const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                  const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative);
  void OnClosePrompt();
  // The prompt screen's data: its name, text key, two option texts and the
  // positive and negative callbacks (references taken, the old ones let go).
  void SetPromptData(const char* pName, const char* pTextKey, const char* pOption1, const char* pOption2,
                     const ZymPtr<FrontEndCallback>& pPositive, const ZymPtr<FrontEndCallback>& pNegative);
  const XString& GetPromptName() const { return m_strPromptName; }
  const XString& GetPromptText() const { return m_strPromptText; }
  const XString& GetPromptOption1() const { return m_strPromptOption1; }
  const XString& GetPromptOption2() const { return m_strPromptOption2; }
  const ZymPtr<FrontEndCallback>& GetPromptPositive() const { return m_pPromptPositive; }
  const ZymPtr<FrontEndCallback>& GetPromptNegative() const { return m_pPromptNegative; }

  // ---- Task operations ---------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;
  int32_t GetUpdateType() override { return 6; }

  // ---- State read by the front end and its tests -------------------------
  FocusHelper& GetFocusHelper() { return m_FocusHelper; }
  // The pad read for the physical player, whose pointer the idle count watches.
  GamePad& GetFrontEndPad() { return m_Pad; }
  CallbackQueue& GetCallbackQueue() { return *m_pCallbackQueue; }
  int32_t GetTransitionState() const { return m_nTransitionState; }
  bool IsPanActive() const { return m_bPanActive != 0; }
  // A transition is pending or a pan runs.
  bool IsChanging() const { return m_nTransitionState != kTransition_Settled || m_bPanActive != 0; }
  bool IsInGame() const { return m_bInGame != 0; }
  // Descriptors on the stack and in the deletion list.
  int32_t GetStackSize() const { return m_nStackTop + 1; }
  int32_t GetDeletionCount() const { return m_nDeletionTop + 1; }
  ScreenStack* GetStackEntry(int32_t index) const;
  BaseScreen* GetPreviousScreen() const { return m_pPreviousScreen; }
  float GetShakeAmount() const { return m_fShakeAmount; }
  // How the pointer picks windows; the alert screen sets 0 once its last
  // alert goes.
  int32_t GetPointerMode() const { return m_nPointerMode; }
  void SetPointerMode(int32_t mode) { m_nPointerMode = mode; }
  const XVector3& GetCameraPosition() const { return m_vCameraPosition; }
  const XVector3& GetCameraRestPosition() const { return m_vCameraRestPosition; }
  const XVector3& GetStageOffset() const { return m_vStageOffset; }
  IXCamera* GetBackgroundCamera() const { return m_pBackgroundCamera; }
  // The pointer sprite's alpha factor for the current idle count (1 to 0).
  static float GetPointerFade(uint32_t stationaryCount);
  XSpriteSetInstance* GetPointerSprite() const;
  // The pointer sprite's frame: kPointerFramePoint, or kPointerFrameGrip
  // while the golf camera's view is dragged; a frame the sprite set lacks
  // is refused with a log line. Nothing without the sprite set.
  void SetPointerFrame(uint32_t frame);
  // The button-hint text 0 to 3 (null before Initialize or above 3).
  LimitedSizeText* GetHintText(uint32_t index) const;

  // The prompt screen's data.
  XString m_strPromptName;
  XString m_strPromptText;
  XString m_strPromptOption1;
  XString m_strPromptOption2;
  ZymPtr<FrontEndCallback> m_pPromptPositive;
  ZymPtr<FrontEndCallback> m_pPromptNegative;

 private:
  // Deletes every descriptor of the deletion list, last first.
  void FlushDeletionList();
  // Kills a screen under the manager.
  void KillScreen(BaseScreen* pScreen);
  // Calls the top descriptor's Create inside a safe area and logs it.
  void CreateTopScreen();
  void CameraPanStarted();
  void UpdateCamera();
  void UpdateCameraShake();
  void UpdateFlasher();
  void UpdateMouseIdle(uint32_t time);
  void UpdateMenuStackDisplay();
  void UpdatePointer();
  // The game flow is in its front-end state.
  static bool IsFlowInFrontEnd();
  void PlaceBackgroundCamera(const XVector3& position);

  ZymPtr<BaseMesh> m_pCameraLocator;
  int32_t m_nClipRightToLeft = -1;
  int32_t m_nClipLeftToRight = -1;
  XVector3 m_vCameraRestPosition;
  CallbackQueue* m_pCallbackQueue = nullptr;
  uint8_t m_bInGame = 0;
  int32_t m_nPointerMode = 0;
  GamePad m_Pad;
  GamePad m_PlayerPads[4];
  float m_fShakeAmount = 0.0f;
  uint8_t m_bMouseDirty = 0;
  uint32_t m_uScreenChanges = 0;
  uint8_t m_bPointerInUse = 0;
  uint32_t m_uLastUpdateTime = 0;
  int32_t m_nTransitionState = kTransition_Settled;
  int32_t m_nStackTop = -1;
  ScreenStack* m_Stack[kMaxScreens] = {};
  int32_t m_nDeletionTop = -1;
  ScreenStack* m_DeletionList[kMaxScreens] = {};
  BaseScreen* m_pCurrentScreen = nullptr;
  BaseScreen* m_pPreviousScreen = nullptr;
  XVector3 m_vCameraPosition;
  XVector3 m_vPanDelta;
  float m_fPanSlope = 0.0f;
  XVector3 m_vPanTarget;
  XVector3 m_vPanStart;
  uint8_t m_bPanActive = 0;
  int32_t m_nPanParity = 0;
  int32_t m_nPanParityAtStart = 3;
  XVector3 m_vStageOffset;
  FocusHelper m_FocusHelper;
  uint32_t m_uInboxRevision = 0;
  uint8_t m_bUnread = 0;
  ZymPtr<XTextInstance> m_pNewMessageText;
  XString m_HintStrings[kNumHintTexts];
  ZymPtr<LimitedSizeText> m_pHintTexts[kNumHintTexts];
  ZymPtr<XSpriteSetInstance> m_pPointerSprite;
  std::vector<ZymPtr<XTextInstance>> m_MenuStackTexts;
  // The camera InitCamera placed: the background camera.
  IXCamera* m_pBackgroundCamera = nullptr;
  uint8_t m_bNoticeCreated = 0;
};
