// AIProcessor: the computer player's command processor. It runs the stack
// of numbered commands (AICommands.h) that think (search standing
// positions, test weapons), wait, move the creature, press and release pad
// buttons and take the chosen shot. Its only output is one pad record per
// logic step, handed to the player manager like a pad's, so replays,
// snapshots and networked play treat the computer like any pad.
//
// A command id stays on top of the stack while its handler works on it; a
// handler treats an id that differs from the previous step's as the first
// step of its command. THINK commands may run several to a step (as long as
// AIMan::CheckTimeout allows); any other group runs at most one command per
// step.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "golf/AIStack.h"
#include "input/VPadStatus.h"

class AIMan;
class Plob;
class Shot;

class AIProcessor {
 public:
  // Milliseconds counted by the waiting commands per logic step.
  static constexpr uint32_t kStepMs = 16;
  // The smallest think budget (seconds) a turn starts with.
  static constexpr float kMinThinkBudget = 10.0f;
  // A walk gives up after this many steps without moving, a jet-pack flight
  // after kJetpackStuckLimit.
  static constexpr uint32_t kWalkStuckLimit = 12;
  static constexpr uint32_t kJetpackStuckLimit = 10;
  // A walk has overshot its node by more than this many units.
  static constexpr float kWalkOvershoot = 6.0f;
  // WAIT_PLOB_IDLE gives up after this long unless the creature hangs on
  // its parachute.
  static constexpr uint32_t kIdleWaitLimitMs = 10000;
  static constexpr uint32_t kOneSecondMs = 1000;
  // A golf stroke whose fire press has not started the power bar by then
  // lets go of fire and presses again.
  static constexpr uint32_t kStrokeStartLimitMs = 500;
  // The power a course cannon holding the ball is charged to before fire
  // is let go.
  static constexpr float kCannonPower = 0.9f;
  // A course object that holds the computer golfer's ball and waits for
  // the fire button: a cannon (ready to charge, or charging at a power, by
  // held fire or by taps) or a cable car carrying the ball.
  struct MachineWait {
    bool bCannon = false;
    bool bReady = false;
    bool bTapTap = false;
    float power = 0.0f;
    bool bCarried = false;
  };
  // Whether fire is down this step: a ready cannon is pressed; a charging
  // one is held until it reaches kCannonPower and then let go (a tap-tap
  // cannon charges while fire is up: fire stays up until then and the next
  // press fires it); a car is pressed until it drops the ball; with
  // nothing waiting fire is up.
  static bool MachineFire(const MachineWait& wait);
  // The weapon ids the processor names.
  static constexpr uint32_t kWeaponSkipGo = 42;
  static constexpr uint32_t kWeaponParachute = 45;
  static constexpr uint32_t kWeaponRope = 38;
  static constexpr uint32_t kWeaponJetPack = 40;
  static constexpr uint32_t kWeaponTeleport = 41;

  AIProcessor();

  // A computer turn starts: the pad cleared (its input kind kept), the best
  // shot reset, the think budget set, and crate search, best-shot search,
  // hot-seat dismissal and the shot pushed above whatever the stack holds.
  void StartTurn();
  // A computer golfer's turn starts: the stack and the pad cleared, the golf-ball shot
  // search started from the creature's place; the plan searches, answers
  // the hot-seat banner, swings the club at the best shot found and then
  // works a cannon that catches the ball, until the turn ends.
  void StartRuvaTurn();
  // The turn ends: every plan is abandoned; a golfer's ball may still
  // meet a cannon, which the golfer then works while its creature is the
  // one in play.
  void EndTurn();
  // Abandons every plan: the stack and pad cleared (and the cleared pad
  // forwarded once), the previous command forgotten, the creature's own
  // pad cleared, phantom tests and simulations ended, thinking stopped,
  // both path planners aborted.
  void AbortPlan();
  // One logic step of the processor.
  void Update();
  // Turns the path to a standing position into move commands, the first
  // move on top.
  void Walk(uint32_t node);
  // Pushes the command sequence that takes the best shot.
  void TakeShot();

  // ---- State (snapshot order) ---------------------------------------------
  AIStack m_Stack;
  VPadStatus m_Pad;
  int32_t m_iCurrentCommand = -1;
  int32_t m_iPreviousCommand = -1;
  uint32_t m_uStepTimer = 0;
  float m_fThinkBudget = 0.0f;
  uint32_t m_uStuckCounter = 0;

 private:
  // The handlers of the five groups.
  void DoThink();
  void DoWait();
  void DoMove();
  void DoPad();
  void DoShot();
  // The resumable node search shared by the search commands; true when it
  // has completed (its command popped).
  bool Search(uint32_t budget, bool bFlee);
  // Whether the command now running is in its first step.
  bool IsFirstStep() const { return m_iCurrentCommand != m_iPreviousCommand; }
  // Pushes with the stack's bound; a refused push is remembered by the
  // stack and ends the plan after the handler.
  void Push(uint32_t id, const char* pName);
  // Sends the pad to the player manager as it is.
  void ForwardPad();
  // The pad's buttons and bytes cleared, its input kind kept.
  void ClearPad();
  void SetPadButton(uint32_t bit, bool bDown);
  // A walk or flight that went wrong: the plan abandoned and, during the
  // turn proper, a fresh plan from where the creature stands with no think
  // budget left.
  void AbortAndReplan();
  // Pushes commands listed in the order they are to run.
  void PushSequence(std::initializer_list<uint32_t> commands);
  // The sheep round of the shot's weapon gets the shot's seed.
  void GiveSheepSeed(const Shot& best);

  // The first call of UpdateSearch of the current logic step has been made.
  bool m_bSearchStepStarted = false;
};
