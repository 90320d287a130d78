// PlobNeighboursService: the teams' side of IPlobNeighbours, the interface
// the creatures reach the teams through. It forwards to the running team
// logic (TeamLogic::c_pTheInstance); without one it answers as an
// unregistered interface does, and what the teams do not serve keeps the
// interface's fallback until its owner lands. The program's composition
// registers Instance() in g_PlobNeighbours.
#pragma once

#include "creatures/PlobNeighboursFallback.h"

class PlobNeighboursService final : public PlobNeighboursFallback {
 public:
  // The program's one service.
  static PlobNeighboursService& Instance();

  bool IsAITeam(uint32_t team) override;
  bool IsTeamLocal(uint32_t team) override;
};
