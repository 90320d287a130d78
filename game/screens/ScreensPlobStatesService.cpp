/*
 * Passes two requests of the creature's logic step on, one to the debug test hook and one to the
 * hazards manager, and keeps no state.
 */
#include "screens/ScreensPlobStatesService.h"

#include "course/HazardsMan.h"
#include "creatures/Plob.h"
#include "screens/debug/Fubaromaton.h"

ScreensPlobStatesService& ScreensPlobStatesService::Instance() {
  static ScreensPlobStatesService s_instance;
  return s_instance;
}

void ScreensPlobStatesService::FubaromatonTest(Plob* pPlob) { Fubaromaton::Test(pPlob); }

bool ScreensPlobStatesService::HaveHazardsChanged() {
  HazardsMan* pHazards = HazardsMan::c_pTheInstance;
  return pHazards && pHazards->CheckForChange();
}
