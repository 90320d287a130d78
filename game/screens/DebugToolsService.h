// DebugToolsService: what the creature's logic step asks of the debug
// tools: their per-step test hook (Fubaromaton, beside the test area).
// The program's composition registers Instance() in g_DebugTools.
#pragma once

#include "screens/api/IDebugTools.h"

class DebugToolsService final : public IDebugTools {
 public:
  static DebugToolsService& Instance();

  // Fubaromaton::Test with the creature.
  void FubaromatonTest(Plob* pPlob) override;
};
