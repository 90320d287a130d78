// ComputerPlayerService: the computer player's answers to the creatures
// (IComputerPlayer): the golf aim preview of the shot planner (ShotMan),
// the jet-pack path of the A* planner (AStarMan) and whether the rope
// planner (AIRopeMan) has plans queued; and to the turn logic: a computer
// creature's turn started and ended through the computer player's manager
// (AIMan), and the golfer's walk to its ball tried on the node graph
// (NodeMan). The program's composition registers
// Instance() in g_ComputerPlayer.
#pragma once

#include "ai/api/IComputerPlayer.h"

class ComputerPlayerService final : public IComputerPlayer {
 public:
  // The program's one service.
  static ComputerPlayerService& Instance();

  // The shot planner is always at hand (made on first use): true.
  bool HasShotManager() override;
  // ShotMan::PreviewWeapon.
  void PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) override;
  // ShotMan::RedrawPreview.
  void RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) override;
  // AStarMan's path stack: its size, the centre of its top chunk (the goal
  // point for the goal chunk), and dropping the top chunk.
  uint32_t GetAIPathChunkCount() override;
  XVector3 GetAIPathTopChunkCentre() override;
  void PopAIPathChunk() override;
  // The rope planner's own stack holds commands (AIRopeMan).
  bool IsAIRopePlannerBusy() override;
  // AIMan::StartTurn, when the computer player exists. A golf game has no
  // plan to start: the manager ends such a turn at its next update.
  void StartComputerPlayer(Plob* pPlob) override;
  // AIMan::EndTurn, when the computer player exists.
  void EndComputerPlayerTurn(Plob* pPlob) override;
  // NodeMan::CanPlobReachBall: whether the golfer can walk to its ball.
  bool CanPlobReachBall(Plob* pPlob) override;
};
