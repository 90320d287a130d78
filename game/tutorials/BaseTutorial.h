// BaseTutorial: the scripted lessons of the artillery mode. A manager task
// that takes the place of the turn logic for the length of a lesson: it runs
// a chain of steps (one member function per step, called every 16 ms logic
// step), slides a prompt of up to six lines in at the top of the screen,
// shows modal pop-ups through the alert screen, decides which pad buttons
// and look axes reach the creatures and the camera, plays demonstration
// replays for creature 1, swaps creatures in and out with a puff, drops
// targets, mines and crates onto the level's trigger points, brings a
// drowned creature 0 back, and at the end awards credits, unlocks the next
// lesson and leaves through the single-player summary screen.
//
// A plain BaseTutorial (a training landscape of an unknown kind) runs only
// the empty step. Tutorial1 and Tutorial2 derive from it.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "input/GamePad.h"
#include "tasks/BaseManager.h"

class BaseParticleEffect;
class Camera;
class Plob;
class TutorialWeaponsPanel;

ZYM_DECLARE_CLASS(BaseTutorial);

class BaseTutorial : public BaseManager {
  ZYM_CLASS_EX(BaseTutorial, XEntityClass);

 public:
  using Step = void (BaseTutorial::*)();

  static constexpr uint32_t kMaxTriggers = 16;
  static constexpr uint32_t kPromptLines = 6;
  static constexpr float kPromptHidden = 405.0f;
  static constexpr float kPromptShown = 257.0f;
  static constexpr float kPromptLineGap = 17.0f;
  static constexpr uint32_t kPlacementTrigger = 10;
  // Zoom in and out pass every mask.
  static constexpr uint16_t kZoomButtons = 0x180;
  static constexpr uint16_t kButtonMoveRight = 0x10;
  static constexpr uint16_t kButtonMoveLeft = 0x40;
  static constexpr uint16_t kButtonCycleFuse = 0x200;
  static constexpr uint16_t kButtonClubPanal = 0x400;
  static constexpr uint16_t kButtonShoot = 0x800;
  // The button masks of the lessons: the weapons-panel button; fire and the
  // four moves; the utility panel with left and right; all but the panel
  // button and pause; all but pause.
  static constexpr uint16_t kMaskPanel = 0x0400;
  static constexpr uint16_t kMaskPanelOpen = 0x0878;
  static constexpr uint16_t kMaskWalk = 0x1050;
  static constexpr uint16_t kMaskPlay = 0x1BF8;
  static constexpr uint16_t kMaskAll = 0x1FF8;
  // The input player of the demonstration creature.
  static constexpr uint32_t kDemoPlayer = 1;
  static constexpr const char* kAlertId = "Tut";
  static constexpr const char* kContinueText = "TUTText.PressCont";
  static constexpr const char* kDrownText = "TUTText.Drown1";
  static constexpr const char* kDropEffect = "DropEffect";
  static constexpr uint32_t kDismissSound = 33;
  static constexpr uint32_t kPuffSound = 77;
  static constexpr int32_t kTeleport = 41;

  struct Trigger {
    uint32_t m_uKind = 0;  // 0 circle, 1 line (x only)
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fRadiusSq = 0.0f;
  };

  static BaseTutorial* GetInstance() { return c_pTheInstance; }
  // The tutorial number (1 to 3) that last ran; the summary screen prints it.
  static uint32_t c_uLastTutorialPlayed;

  BaseTutorial();
  ~BaseTutorial() override;

  // ---- Task operations -------------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t) override { return 0; }
  void ProcessInput(uint32_t time, uint32_t flags, uint32_t c) override;
  int32_t GetUpdateType() override { return 2; }
  void Initialize() override;
  void CleanUp() override {}
  virtual uint32_t GetCreditsAwarded() { return 0; }

  // ---- Masks -----------------------------------------------------------------
  void SetBmask(uint16_t mask) { m_uButtonMask = uint16_t(mask | kZoomButtons); }
  void DisableBmask(uint16_t mask) { m_uButtonMask = uint16_t(m_uButtonMask & ~mask); }
  uint16_t GetBmask() const { return m_uButtonMask; }
  void SetAmask(uint16_t mask) { m_uAxisMask = mask; }
  uint16_t GetAmask() const { return m_uAxisMask; }
  uint16_t GetForcedButtons() const { return m_uForcedButtons; }
  // The creatures' and cameras' pad: held and released buttons through the
  // button mask (held ones plus the forced buttons), masked axes zeroed;
  // untouched while a replay plays.
  void MaskInput(GamePad& pad) const;

  // ---- Prompt ----------------------------------------------------------------
  void SetPrompt(const char* pKey);
  uint32_t GetPromptTime() const;
  // The text set on the prompt lines: the key's text (or the key) cut to lines.
  void ShowPrompt(const XString& key);
  const XString& GetShownPrompt() const { return m_strShownPrompt; }
  const XString& GetPendingPrompt() const { return m_strPendingPrompt; }
  const XString& GetPromptLine(uint32_t i) const { return m_aLineTexts[i < kPromptLines ? i : 0]; }
  // The text instance showing prompt line i (null when it could not be
  // made), for what draws it.
  IXResourceInstance* GetPromptLineInstance(uint32_t i) const {
    return i < kPromptLines ? m_aPromptLines[i].Get() : nullptr;
  }
  float GetPromptHeight() const { return m_fPromptHeight; }
  bool IsPromptChanging() const { return m_bPromptChanged != 0; }

  // ---- Pop-ups ---------------------------------------------------------------
  void ShowPopUp(const char* pKey);
  void HidePopUp();
  int32_t GetOption();
  bool PopupSelected();
  bool IsPopUpShowing() const { return m_bPopUp != 0; }

  // ---- Demonstration replays -----------------------------------------------
  void StartReplay(uint32_t segment, uint32_t player, bool bSkip);
  bool WaitReplay();
  bool IsReplaySkipped() const { return m_bReplaySkipped != 0; }

  // ---- Trigger points ----------------------------------------------------------
  void SetTrigger(int32_t index) { m_iCurrentTrigger = index; }
  bool HasReachedTrigger() const;
  uint32_t GetTriggerCount() const { return m_uTriggerCount; }
  const Trigger& GetTrigger(uint32_t i) const { return m_aTriggers[i < kMaxTriggers ? i : 0]; }
  void PositionPlob(uint32_t trigger, uint32_t plob);
  void SetPlobRestorePos(uint32_t trigger);
  const XVector3& GetRestorePosition() const { return m_vRestorePos; }

  // ---- Camera, swaps, drops, restore ---------------------------------------
  void TrackPlob(int32_t plob, bool bAlways);
  bool JustThisPlob(int32_t plob, int32_t weapon);
  bool Drop(uint32_t kind, uint32_t contents, float x, float y);
  // Drop of a trigger point's x and y.
  bool DropAt(uint32_t kind, uint32_t contents, uint32_t trigger);
  bool RestorePlob();
  uint32_t GetRestoreStep() const { return m_uRestoreStep; }
  uint32_t GetSequenceStep() const { return m_uSequenceStep; }
  int32_t GetCurrentPlobIndex() const { return m_iCurrentPlob; }

  // ---- Weapons -----------------------------------------------------------------
  void SelectWeapon(int32_t weapon);
  void StartTargeting();
  bool IsActivityOver() const;
  static void SetAmmo(int32_t weapon, uint8_t count);
  static uint8_t GetAmmo(int32_t weapon);
  void ShowWeaponsPanel(bool bVisible);
  bool IsWeaponsPanelVisible() const { return m_bWeaponsPanel != 0; }
  bool UpdateWeaponsPanel(int32_t weapon);
  void PanelSelectionMade(int32_t weapon);
  int32_t GetPanelChoice() const { return m_iPanelChoice; }
  void AlternateWeaponSelected(int32_t weapon) { m_iAlternateWeapon = weapon; }
  int32_t GetAlternateWeapon() const { return m_iAlternateWeapon; }
  int32_t GetSelectedWeapon() const { return m_iSelectedWeapon; }
  TutorialWeaponsPanel* GetWeaponsPanel() const { return m_pPanel.Get(); }

  void SetWindSpeed(float speed) { m_fWindSpeed = speed; }
  float GetWindSpeed() const { return m_fWindSpeed; }

  // ---- Training games -----------------------------------------------------------
  // The training screen's set-up of lesson index (0 to 2): the script
  // "Tutorial<index + 1>.mss", single-player mode 6, logic type 1 and the
  // profile's current tutorial. False (nothing set) for another index or
  // without the common game data.
  static bool SetUpTrainingGame(uint32_t index);
  static constexpr uint32_t kNumTutorials = 3;
  static constexpr uint32_t kTutorialMode = 6;

  // ---- Completion ----------------------------------------------------------------
  void TutorialCompleted();
  static void UnlockNext();
  // Whether this completion is the first and in order (credits, unlock).
  static bool IsFirstCompletion();
  // The summary screen's continue: the profile is saved, then the game ends.
  static void TutorialCompleted2();

  // The tutorial's own pad (read in ProcessInput).
  const GamePad& GetPad() const { return m_Pad; }
  GamePad& Pad() { return m_Pad; }
  Step GetStep() const { return m_pStep; }
  bool IsStep(Step step) const { return m_pStep == step; }
  template <class T>
  bool IsAt(void (T::*step)()) const {
    return m_pStep == static_cast<Step>(step);
  }

  // The empty step, and the wait for the profile's save before the game
  // goes back to the front end.
  void UpdateNull() {}
  void UpdateSaveGame1();

 protected:
  template <class T>
  void SetStep(void (T::*step)()) {
    m_pStep = static_cast<Step>(step);
  }
  Plob* GetPlob(uint32_t index) const;
  // The camera aimed at a point (point-of-interest flag on, offset zeroed).
  void PointCameraAt(const XVector3& at);
  void PointOfInterestOff();
  void SaveZoom();
  void RestoreZoom();
  bool IsEffectPlaying(uint32_t index) const;
  void PlayPuff(uint32_t index, const XVector3& at);
  static void PlaySound(uint32_t bank, uint32_t index);
  static uint32_t Now();
  static Camera* TheCamera();

  static BaseTutorial* c_pTheInstance;

  Step m_pStep = nullptr;
  float m_fPromptHeight = kPromptHidden;
  float m_fPromptTarget = kPromptShown;
  std::array<ZymPtr<IXResourceInstance>, kPromptLines> m_aPromptLines;
  std::array<XString, kPromptLines> m_aLineTexts;
  XString m_strShownPrompt;
  XString m_strPendingPrompt;
  uint32_t m_uPromptTime = 0;
  uint8_t m_bPopUp = 0;
  uint8_t m_bPromptChanged = 0;
  std::array<Trigger, kMaxTriggers> m_aTriggers{};
  uint32_t m_uTriggerCount = 0;
  int32_t m_iCurrentTrigger = -1;
  GamePad m_Pad;
  uint16_t m_uForcedButtons = 0;
  uint16_t m_uButtonMask = 0;
  uint16_t m_uAxisMask = 0;
  uint16_t m_uSavedButtonMask = 0;
  float m_fWindSpeed = 0.5f;
  int32_t m_iTrackedPlob = -1;
  uint8_t m_bWeaponsPanel = 0;
  uint8_t m_bReplaySkipped = 0;
  uint8_t m_bSkipPending = 0;
  std::array<ZymPtr<BaseParticleEffect>, 2> m_aDropEffects;
  uint32_t m_uEffectIndex = 0;
  uint32_t m_uSequenceDeadline = 0;
  int32_t m_iSavedZoom = 0;
  uint32_t m_uSequenceStep = 0;
  int32_t m_iPanelChoice = -1;
  int32_t m_iAlternateWeapon = -1;
  int32_t m_iSelectedWeapon = -1;
  int32_t m_iCurrentPlob = 0;
  uint32_t m_uRestoreStep = 0;
  XVector3 m_vRestorePos = {0.0f, 0.0f, 0.0f};
  ZymPtr<TutorialWeaponsPanel> m_pPanel;
};
