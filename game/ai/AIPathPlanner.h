// AIPathPlanner: what the computer player's path planners (the jet pack's
// A* planner and the rope planner) offer the shot planner: start a search
// between two points, advance it one step at a time, and keep the path
// found.
#pragma once

class AIPathPlanner {
 public:
  virtual ~AIPathPlanner() = default;
  // Starts a search from (fromX, fromY) to (toX, toY); true when no search
  // can be made.
  virtual bool StartSearch(float fromX, float fromY, float toX, float toY) = 0;
  // One step of the search; true when the search is over, with bFound
  // telling whether a path was found.
  virtual bool UpdateSearch(bool& bFound) = 0;
  // Keeps the path found; true when it was accepted.
  virtual bool SavePath() = 0;
};
