// PlobNeighboursService: the teams' side of IPlobNeighbours, the interface
// the creatures reach the teams through. It forwards to the running team
// logic (TeamLogic::c_pTheInstance); without one it answers as an
// unregistered interface does. The program's composition registers
// Instance() in g_PlobNeighbours.
#pragma once

#include "creatures/IPlobNeighbours.h"

class PlobNeighboursService final : public IPlobNeighbours {
 public:
  // The program's one service.
  static PlobNeighboursService& Instance();

  bool IsAITeam(uint32_t team) override;
};
