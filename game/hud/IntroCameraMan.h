// IntroCameraMan: the level-intro camera. Before the first shot of a golf
// hole it flies the golf camera over the hole: two seconds on the hole's
// target (the flag), a four-second glide to the golfer's start point, then
// the hole's help texts one after the other, each until the player
// dismisses it. A click (or the cross or square button) skips the
// fly-over. The skill-shot challenge also uses it to show its groups of
// targets, one show point after the other.
//
// The turn logic creates it as its own child in every golf game, starts it
// from its begin-game state and waits for the sequence to end before the
// first turn; the cameras ask whether a sequence is in progress. The state
// machine runs on the logic clock; the graphic step only places the
// camera's intro point along the current glide.
//
// Snapshot record (100 bytes, little-endian, then the task's byte): state,
// wake time, tween end, golfer point, target point, tween duration, tween
// start, tween delta, 4 reserved bytes, tween start point, 8 reserved
// bytes, show point. The help texts, the golfers and the pad stay out.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/XString.h"
#include "XMath/XVector3.h"
#include "input/GamePad.h"
#include "tasks/BaseManager.h"

class Plob;
class RuvaCamera;

ZYM_DECLARE_CLASS(IntroCameraMan);

class IntroCameraMan : public BaseManager {
  ZYM_CLASS_EX(IntroCameraMan, XEntityClass);

 public:
  enum eIntroStates : uint32_t {
    kState_WaitingToBegin = 0,
    kState_Begin = 1,
    kState_HoldOnTarget = 2,
    kState_GlideToGolfer = 3,
    kState_NextHelpText = 4,
    kState_HelpText = 5,
    kState_ShowPointRequested = 6,
    kState_GlideToShowPoint = 7,
    kState_ShowPointReached = 9,
    kState_Ending = 20,
    kState_Finished = 21
  };
  static constexpr uint32_t kMaxHelpTexts = 10;
  static constexpr uint32_t kRecordSize = 100;
  // Times in ms: the hold on the target, the glide to the golfer, the pause
  // before each help text and the glide to a show point.
  static constexpr uint32_t kTargetHoldTime = 2000;
  static constexpr uint32_t kGlideTime = 4000;
  static constexpr uint32_t kHelpTextPause = 500;
  static constexpr uint32_t kShowPointGlideTime = 500;
  // The pad buttons whose release skips: cross, square and the left mouse
  // button.
  static constexpr uint32_t kSkipButtons = 0x800 | 0x1000 | 0x10000;
  // The button of the game's Return key (circle, the club key in play): the
  // accept key closes a help text too, as it accepts in the front end, but
  // does not skip the fly-over.
  static constexpr uint32_t kHelpAcceptButton = 0x400;
  // The help panel's flags: show the continue prompt.
  static constexpr uint32_t kHelpTextFlags = 4;

  static IntroCameraMan* c_pTheInstance;

  IntroCameraMan();
  ~IntroCameraMan() override;

  // Reads the hole's points and help texts and finds the golfers.
  void Initialize() override;
  void CleanUp() override {}
  // The state machine and the skip test; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Places the camera's intro point along the current glide; returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state outside the table or a point that is not finite fails the
  // reader (logged).
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override;

  // Starts the fly-over; only from the state waiting to begin, so a
  // finished manager never starts again.
  void Begin();
  // Glides the camera to the point (the skill-shot challenge's target
  // groups).
  void BeginShowPoint(const XVector3& point);
  // Sets the state without any other effect; a value outside the state
  // table is refused with a log line.
  void SetState(uint32_t state);
  uint32_t GetState() const { return m_eState; }
  bool IsWaitingToBegin() const { return m_eState == kState_WaitingToBegin; }
  bool IsSequenceInProgress() const { return m_eState != kState_WaitingToBegin && m_eState != kState_Finished; }
  bool HasReachedShowPoint() const { return m_eState == kState_ShowPointReached || m_eState == kState_Finished; }
  static bool IsKnownState(uint32_t state);

  // What the turn logic asks of the running manager: 0 none or finished,
  // 1 waiting to begin, 2 a sequence in progress.
  static uint32_t GetRunningState();
  // Begin on the running manager, if any.
  static void BeginRunning();
  // Whether the running manager has a sequence in progress, with its state.
  static bool IsRunningSequenceInProgress(uint32_t& state);

  // A point of the course information in landscape pixels (y down from the
  // top) in world units, z 0; (0, 0, 0) without a landscape.
  static XVector3 PixelToWorld(uint32_t x, uint32_t y);

  // The fields, in record order first.
  uint32_t m_eState = kState_WaitingToBegin;
  uint32_t m_uWakeTime = 0;
  XVector3 m_vTweenEnd{0.0f, 0.0f, 0.0f};
  XVector3 m_vGolferPoint{0.0f, 0.0f, 0.0f};
  XVector3 m_vTargetPoint{0.0f, 0.0f, 0.0f};
  uint32_t m_uTweenDuration = 0;
  uint32_t m_uTweenStart = 0;
  XVector3 m_vTweenDelta{0.0f, 0.0f, 0.0f};
  XVector3 m_vTweenStartPoint{0.0f, 0.0f, 0.0f};
  XVector3 m_vShowPoint{0.0f, 0.0f, 0.0f};
  uint8_t m_bDismissed = 0;
  int32_t m_nTextsRemaining = 0;
  int32_t m_nTextCount = 0;
  XString m_HelpTextKeys[kMaxHelpTexts];
  XString m_HelpImages[kMaxHelpTexts];
  // Not counted: the creature manager owns them.
  Plob* m_pGolfer = nullptr;
  Plob* m_pComputerGolfer = nullptr;
  GamePad m_Pad;

 protected:
  // The HUD manager's help panel: a help text shown with its image and the
  // continue prompt, and hidden again.
  virtual void ShowHelpText(const char* pKey, const char* pImage);
  virtual void HideHelpText();

 private:
  // The camera manager's camera, or null.
  static RuvaCamera* TheCamera();
  // The camera manager's camera when it is a golf camera.
  static RuvaCamera* TheGolfCamera();
  // The desired position of the camera set to the point, its offset reset.
  static void PlaceCamera(const XVector3& point);
  // A glide from the camera's desired position to (x, y) over the time.
  void StartGlide(float x, float y, uint32_t duration, uint32_t time);
  // State 4: the next help text or the end.
  void NextHelpText();
  // The skip test after each state's action.
  void SkipTest(uint32_t time);
};
