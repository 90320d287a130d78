// HazardsService: the hole's hazards' answers to the areas below them
// (IHazards), served by the running hazards manager (HazardsMan): the
// pickups collected in this game. Without a hazards manager there are none.
// The program's composition registers Instance() in g_Hazards.
#pragma once

#include "scoring/IHazards.h"

class HazardsService final : public IHazards {
 public:
  // The program's one service.
  static HazardsService& Instance();

  bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) override;
};
