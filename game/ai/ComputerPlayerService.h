// ComputerPlayerService: the computer player's answers to the creatures
// (IComputerPlayer): the golf aim preview of the shot planner (ShotMan),
// the jet-pack path of the A* planner (AStarMan) and whether the rope
// planner (AIRopeMan) has plans queued. The program's composition registers
// Instance() in g_ComputerPlayer.
#pragma once

#include "creatures/IComputerPlayer.h"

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
};
