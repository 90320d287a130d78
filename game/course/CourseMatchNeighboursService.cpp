/*
 * Takes the pickup counts from the hazards manager running at the time of the call, or leaves the
 * answer to the base class when there is none.
 */
#include "course/CourseMatchNeighboursService.h"

#include "course/HazardsMan.h"

CourseMatchNeighboursService& CourseMatchNeighboursService::Instance() {
  static CourseMatchNeighboursService s_instance;
  return s_instance;
}

bool CourseMatchNeighboursService::GetCurrentPickups(uint32_t& coins, uint32_t& gifts) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  if (!p) return MatchNeighboursService::GetCurrentPickups(coins, gifts);
  p->GetCurrentPickups(coins, gifts);
  return true;
}
