// AIRopeManService: the rope's question to the computer player's rope
// planner. While a trip is being tried or replayed (the planner's stack is
// not empty) the flying rope of a computer creature turns towards the
// planned anchor (AIRopeMan::GetRopeAnchor); otherwise the planner has no
// anchor to give. The program's composition registers Instance() in
// g_RopePlanner.
#pragma once

#include "ai/api/RopePlannerFallback.h"

class AIRopeManService : public RopePlannerFallback {
 public:
  // The program's one service.
  static AIRopeManService& Instance();

  bool GetRopeAnchor(float& x, float& y) override;
};
