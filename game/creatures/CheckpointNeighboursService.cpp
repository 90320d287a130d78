/*
 * Reads the current creature's x from PlobMan anew on each call and leaves the caller's x
 * untouched when there is none.
 */
#include "creatures/CheckpointNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"

CheckpointNeighboursService& CheckpointNeighboursService::Instance() {
  static CheckpointNeighboursService s_instance;
  return s_instance;
}

bool CheckpointNeighboursService::GetCurrentPlobX(float& x) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  x = pPlob->GetPosition().x;
  return true;
}
