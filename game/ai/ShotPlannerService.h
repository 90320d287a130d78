// ShotPlannerService: the computer player's shot planner's answers to golf
// play (IShotPlanner), served by the running planner (ShotMan): whether it
// is simulating a candidate shot and its lucky-shot flag; both false before
// the planner exists. The program's composition registers Instance() in
// g_ShotPlanner.
#pragma once

#include "ai/api/IShotPlanner.h"

class ShotPlannerService final : public IShotPlanner {
 public:
  // The program's one service.
  static ShotPlannerService& Instance();

  bool IsShotPlannerSimulating() override;
  bool IsLuckyShot() override;
};
