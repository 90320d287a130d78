/*
 * Passes the rope's anchor question to the rope planner while a trip is running.
 */
#include "ai/AIRopeManService.h"

#include "ai/AIRopeMan.h"

AIRopeManService& AIRopeManService::Instance() {
  static AIRopeManService s_instance;
  return s_instance;
}

bool AIRopeManService::GetRopeAnchor(float& x, float& y) {
  const AIRopeMan& planner = AIRopeMan::GetInstance();
  // An idle planner leaves x and y untouched.
  if (!planner.IsBusy()) return false;
  return planner.GetRopeAnchor(x, y);
}
