// AIMan: the computer player's manager, a task the game flow adds when a
// team slot of the game is played by the computer. It owns the computer
// player's own random stream (seeded 0 when the manager is built; every
// choice of the computer player draws from it, never from the logic
// stream) and the command processor, which it runs once per logic step.
// The turn logic starts and ends each computer turn through it.
//
// Thinking is bounded per logic step by work, not by time: the planners
// count the simulation steps and node expansions they make in this step
// (AddSimulationStep, AddNodeExpansion) and CheckTimeout answers true once
// the step's work budget is spent, so the computer thinks the same on every
// machine.
//
// Snapshot block (little-endian): the random stream (index i16, budget i16,
// four u32 words), the processor's 256 stack entries (u32), its top index
// (i32), the pad's 24 bytes, the current and previous command (i32), the
// step timer (u32), the think budget (f32), the stuck counter (u32); then
// the planners' state, field by field: the shot planner's, the standing
// positions', the weapon priority list's, the rope planner's and the jet
// pack's path planner's; then TaskObject's byte. A restore refuses (logged,
// reader failed) a top index outside the stack, a stack whose commands are
// unknown or whose operands are out of range, unknown current or previous
// commands, a random state the generator never makes, or planner state out
// of range. A restore taken mid-thought continues to the same shot: a
// simulation, input test or path search the snapshot found running is made
// again from its start up to that point before it goes on.
//
// In a golf game the turn's plan is the golfer's: it flies golf-ball
// candidates from where the creature stands, then swings the club at the
// one that came to rest nearest the flag through the pad, as a player
// does; the turn ends as a player's when the ball rests.
#pragma once

#include <cstdint>

#include "XBase/XRandom.h"
#include "ai/AIProcessor.h"
#include "ai/AIRopeMan.h"
#include "ai/AStarMan.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "ai/WeaponPriorityList.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(AIMan);

class Plob;

class AIMan : public BaseManager {
  ZYM_CLASS_EX(AIMan, XEntityClass);

 public:
  // The processor's part of the block, then the whole block.
  static constexpr uint32_t kProcessorRecordSize = 20 + 4 * AIStack::kCapacity + 4 + VPadStatus::kSize + 4 * 5;
  static constexpr uint32_t kRecordSize = kProcessorRecordSize + ShotMan::kStateSize + NodeMan::kStateSize +
                                          WeaponPriorityList::kStateSize + AIRopeMan::kStateSize + AStarMan::kStateSize;
  // The limit the think loop and the long searches pass to CheckTimeout.
  static constexpr uint32_t kTimeoutLimit = 88;
  // Work units a logic step may spend per unit of the limit: the step's
  // budget is limit x kWorkPerLimitUnit.
  static constexpr uint32_t kWorkPerLimitUnit = 4;
  // The weight of one node expansion against one simulation step.
  static constexpr uint32_t kNodeExpansionWork = 1;
  static constexpr uint32_t kSimulationStepWork = 1;

  static AIMan* c_pTheInstance;

  AIMan();
  ~AIMan() override;

  // ---- Task operations -------------------------------------------------
  // Runs the processor unless the game is paused, then clears the step's
  // work counters. Always 16.
  int32_t LogicUpdate(uint32_t time) override;
  // 2.
  int32_t GetUpdateType() override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // The block's size plus TaskObject's byte.
  uint32_t GetDataSize() override;

  // ---- The turn ------------------------------------------------------------
  void StartTurn();
  // A computer golfer's turn (a golf game's).
  void StartRuvaTurn();
  void EndTurn();
  // The creature the computer plays: the creature manager's real current
  // creature, never the phantom.
  Plob* GetAIPlob() const;
  // The computer level of the real current creature's team slot minus 1
  // (0, 1 or 2); 0 without a creature or a computer level.
  uint32_t GetCPUCharacterId() const;

  // ---- Work per logic step -------------------------------------------------
  // True: stop working for this logic step, the same command continues on
  // the next one. Answers true once the work counted in this step reaches
  // limit x kWorkPerLimitUnit; a step always gets some work done first.
  bool CheckTimeout(uint32_t limit) const;
  void AddSimulationStep() {
    if (!m_bReplaying) ++m_uSimulationSteps;
  }
  void AddNodeExpansion() {
    if (!m_bReplaying) ++m_uNodeExpansions;
  }
  // While a planner makes again, after a restore, the steps it had made
  // before the snapshot, they count as no work of this step: the restored
  // game then spends its steps' work as the uninterrupted one did.
  void SetReplaying(bool bReplaying) { m_bReplaying = bReplaying; }
  // A planner update that counted no work of its own (a candidate scored
  // at once, a search with nothing left to try) still spends a unit, so
  // that a step of such updates ends too.
  void AddIdleUpdate() { ++m_uIdleUpdates; }
  uint32_t GetStepWork() const {
    return m_uSimulationSteps * kSimulationStepWork + m_uNodeExpansions * kNodeExpansionWork + m_uIdleUpdates;
  }

  // ---- The computer player's random stream ---------------------------------
  // A draw in [0, 1): the stream's next value, bits 1 to 23, / 16777215.
  float Draw();
  // An index below n (the draw x n, truncated).
  uint32_t DrawIndex(uint32_t n);
  // 0 or 1.
  uint32_t DrawCoin() { return DrawIndex(2); }
  XRandom& GetRandom() { return m_Random; }

  AIProcessor& GetProcessor() { return m_Processor; }

 private:
  XRandom m_Random;
  AIProcessor m_Processor;
  // The work counted in the current logic step, cleared after each update.
  uint32_t m_uSimulationSteps = 0;
  uint32_t m_uNodeExpansions = 0;
  uint32_t m_uIdleUpdates = 0;
  bool m_bReplaying = false;
};
