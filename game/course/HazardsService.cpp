#include "course/HazardsService.h"

#include "course/HazardsMan.h"

HazardsService& HazardsService::Instance() {
  static HazardsService s_instance;
  return s_instance;
}

bool HazardsService::GetCurrentPickups(uint32_t& coins, uint32_t& gifts) {
  HazardsMan* p = HazardsMan::c_pTheInstance;
  if (!p) return false;
  p->GetCurrentPickups(coins, gifts);
  return true;
}
