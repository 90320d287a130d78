// ScreensPlobStatesService: what the creature's logic step asks above it:
// the debug tools' per-step test hook (Fubaromaton, beside the test area)
// and the course hazards' change notes for the aim preview (HazardsMan).
// The program's composition registers Instance() in g_PlobStates.
#pragma once

#include "screens/api/IPlobStates.h"

class ScreensPlobStatesService final : public IPlobStates {
 public:
  static ScreensPlobStatesService& Instance();

  // Fubaromaton::Test with the creature.
  void FubaromatonTest(Plob* pPlob) override;
  // HazardsMan::CheckForChange; false without a hazards manager.
  bool HaveHazardsChanged() override;
};
