// IComputerPlayer: what the creatures ask of the computer player above
// them: the shot planner's golf aim preview (started by the creature,
// continued by the creature manager's update), the path of landscape chunks
// the A* planner lays out for a computer creature's jet-pack flight, and
// whether the rope planner has plans queued. The turn logic starts and
// ends a computer creature's turn and asks whether the golfer can walk to
// its ball.
//
// Reached through g_ComputerPlayer; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class Plob;

class IComputerPlayer {
 public:
  // The shot planner exists (ShotMan). Unregistered: false, no preview.
  virtual bool HasShotManager() = 0;
  // ShotMan::PreviewWeapon: the trajectory preview of a weapon from a
  // point, facing, aim angle and power. Unregistered: nothing.
  virtual void PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) = 0;
  // ShotMan::RedrawPreview: the same aim's preview flown again for its
  // dots, with no new aim for the camera. Unregistered: nothing.
  virtual void RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) = 0;
  // The computer player's path for its jet-pack flight (AStarMan's stack
  // of landscape chunks): how many chunks it holds, the centre of the top
  // one, and dropping the top one. Unregistered: 0, an empty path (the
  // centre is the origin and nothing is dropped).
  virtual uint32_t GetAIPathChunkCount() = 0;
  virtual XVector3 GetAIPathTopChunkCentre() = 0;
  virtual void PopAIPathChunk() = 0;
  // The computer player's rope planner has plans queued (AIRopeMan's stack
  // not empty). Unregistered: false.
  virtual bool IsAIRopePlannerBusy() = 0;
  // The computer player starts, and ends, the creature's turn.
  // Unregistered: nothing.
  virtual void StartComputerPlayer(Plob* pPlob) = 0;
  virtual void EndComputerPlayerTurn(Plob* pPlob) = 0;
  // Whether the computer player's node graph lets the creature walk to the
  // ball (NodeMan::CanPlobReachBall). Unregistered: false, it teleports.
  virtual bool CanPlobReachBall(Plob* pPlob) = 0;

 protected:
  ~IComputerPlayer() = default;
};

extern GameInterfaceSlot<IComputerPlayer> g_ComputerPlayer;
