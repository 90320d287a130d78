/*
 * Forwards the creature test hook to Fubaromaton through one shared instance, built on first use.
 */
#include "screens/DebugToolsService.h"

#include "creatures/Plob.h"
#include "screens/debug/Fubaromaton.h"

DebugToolsService& DebugToolsService::Instance() {
  static DebugToolsService s_instance;
  return s_instance;
}

void DebugToolsService::FubaromatonTest(Plob* pPlob) { Fubaromaton::Test(pPlob); }
