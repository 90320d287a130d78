/*
 * Pairs three global service slots with their shared instances; the registry receives addresses of
 * objects it did not allocate.
 */
#include "battle/BattleServices.h"

#include "base/ServiceRegistry.h"
#include "battle/BattleObjectsService.h"
#include "battle/NinjaRopeService.h"
#include "battle/PracticeRangeService.h"

void RegisterBattleServices(ServiceRegistry& registry) {
  registry.Add(g_BattleObjects, &BattleObjectsService::Instance());
  registry.Add(g_NinjaRope, &NinjaRopeService::Instance());
  registry.Add(g_PracticeRange, &PracticeRangeService::Instance());
}
