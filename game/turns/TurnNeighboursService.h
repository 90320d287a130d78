// TurnNeighboursService: the program's registered answer to
// ITurnNeighbours. The turn logic reaches the managers below it directly;
// what it still asks through the interface has no manager serving it yet
// and keeps the fallback's answers. The program's composition registers
// Instance() in g_TurnNeighbours.
#pragma once

#include "turns/TurnNeighboursFallback.h"

class TurnNeighboursService final : public TurnNeighboursFallback {
 public:
  // The program's one service.
  static TurnNeighboursService& Instance();
};
