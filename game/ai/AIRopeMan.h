// AIRopeMan: the computer player's rope trips. A quick look at the land
// picks a swing height under the cave roof between the creature and its
// target; then a sequence of rope commands (select the rope, aim straight
// up, fire, wait for the hook, reel in, swing towards the target, reel out,
// let go) is tried on the phantom creature and the phantom rope. A trial
// that gets there is kept (SavePath) and later replayed on the real
// creature, pressing its pad directly. While its command stack is not
// empty the planner drives the pad and the creature ignores its ordinary
// input. One instance for the program (GetInstance), never destroyed.
//
// The flying rope of a computer creature turns towards the planned anchor
// through GetRopeAnchor (AIRopeManService, in g_RopePlanner).
#pragma once

#include <cstdint>

#include "ai/AIPathPlanner.h"
#include "golf/AIStack.h"

class NinjaRope;
class Plob;
class SnapshotReader;
class SnapshotWriter;

class AIRopeMan : public AIPathPlanner {
 public:
  // The rope commands.
  enum RopeCommand : uint32_t {
    ROPE_CANCEL = 0,
    ROPE_REEL_OUT = 1,
    ROPE_SWING = 2,
    ROPE_REEL_IN = 3,
    ROPE_FIRE = 4,
    ROPE_SELECT = 5,
    ROPE_AIM = 6,
    ROPE_PRESS_CROSS = 7,
    ROPE_RELEASE_CROSS = 8,
    ROPE_EXTEND = 9,
    ROPE_FALL = 10,
    ROPE_TARZAN = 11,
    ROPE_LAST = ROPE_TARZAN
  };
  // No previous command.
  static constexpr int32_t kNoCommand = -1;
  // The least free height between roof and the higher point.
  static constexpr float kMinClearance = 40.0f;
  // A trial longer than this fails.
  static constexpr uint32_t kTrialLimit = 30000;
  // The rope has this long to hook before the sequence gives up.
  static constexpr uint32_t kAttachLimit = 999;
  // The fall between letting go and firing again.
  static constexpr uint32_t kFallTime = 49;
  // The rope weapon.
  static constexpr int32_t kRopeWeapon = 38;

  static AIRopeMan& GetInstance();

  // ---- The path-planner interface ------------------------------------------
  // Keeps origin and target and makes the quick test: true (no trip) when
  // it fails; otherwise the phantom rope trial starts at the origin.
  bool StartSearch(float fromX, float fromY, float toX, float toY) override;
  // One step of the trial: true when it is over, bFound when the sequence
  // ran to its end.
  bool UpdateSearch(bool& bFound) override;
  // Keeps the plan for the replay; always true.
  bool SavePath() override;

  // ---- The replay ------------------------------------------------------------
  // The saved plan back and the sequence started.
  void StartReplay();
  // One step of the sequence on the real creature; true when it has ended.
  // A rope that did not hook in time empties the stack, so that the
  // creature's own pad works again.
  bool UpdateReplay();

  // Clears the stack and the timers and pushes the whole sequence.
  void StartRoping();
  // The planned anchor (the target's x, the roof above it); true when the
  // rope's end is within 10 of the target's x, or the target is nearer the
  // end than the rope's anchor is (both across).
  bool GetRopeAnchor(float& x, float& y) const;
  // Ends any trial or replay: stack, previous command and timers cleared.
  void AbortPlan();

  // The quick test alone on the stored origin and target.
  bool QuickTest();
  // One sequence step on the current creature's pad; true when the
  // sequence has ended (the stack empty, or the rope never hooked).
  bool UpdateRoping();

  // ---- The computer player's snapshot --------------------------------------
  // The command stack, previous command, timers, last speed and both plans,
  // field by field, in the computer player manager's record. A trial that
  // was running is made again by the shot planner.
  static constexpr uint32_t kStateSize = 4 * AIStack::kCapacity + 4 + 6 * 4 + 12 * 4;
  uint32_t WriteState(SnapshotWriter& out) const;
  // A stack top outside the stack, an unknown command or a value that is
  // not a finite number fails the reader (logged); applied only while
  // applying.
  uint32_t ReadState(SnapshotReader& in);

  bool IsBusy() const { return !m_Stack.empty(); }
  const AIStack& GetStack() const { return m_Stack; }
  AIStack& EditStack() { return m_Stack; }

  // The plan: swing height, roof above the target, origin and target.
  struct Plan {
    float m_fSwingHeight = 0.0f;
    float m_fRoofHeight = 0.0f;
    float m_fFromX = 0.0f, m_fFromY = 0.0f;
    float m_fToX = 0.0f, m_fToY = 0.0f;
  };
  const Plan& GetPlan() const { return m_Plan; }
  const Plan& GetSavedPlan() const { return m_Saved; }
  uint32_t GetStepTimer() const { return m_uStepTimer; }
  uint32_t GetElapsed() const { return m_uElapsed; }

 private:
  AIRopeMan() = default;
  void ClearState();
  void EndTrial();
  // The command's step; true when the sequence is to be reported ended.
  bool RunCommand(uint32_t command, Plob& plob, NinjaRope* pRope);
  void Swing(Plob& plob, NinjaRope* pRope);

  AIStack m_Stack;
  int32_t m_iPrevCommand = kNoCommand;
  int32_t m_iSpare = kNoCommand;
  uint32_t m_uElapsed = 0;
  uint32_t m_uStepTimer = 0;
  float m_fPrevSpeedX = 0.0f;
  uint32_t m_uSpareWord = 0;
  Plan m_Plan;
  Plan m_Saved;
};
