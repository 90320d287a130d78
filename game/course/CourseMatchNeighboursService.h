// CourseMatchNeighboursService: what the hole progress and the match
// statistics ask of the game above them, with the hole's pickups served by
// the running hazards manager (HazardsMan::GetCurrentPickups). Without a
// hazards manager there are none. Everything else is the turn area's
// answer. The program's composition registers Instance() in
// g_MatchNeighbours.
#pragma once

#include "turns/MatchNeighboursService.h"

class CourseMatchNeighboursService final : public MatchNeighboursService {
 public:
  // The program's one service.
  static CourseMatchNeighboursService& Instance();

  bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) override;
};
