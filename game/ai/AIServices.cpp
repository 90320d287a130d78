/*
 * Fills three registry slots, for the rope planner, the computer player and the shot planner, with
 * their single service instances.
 */
#include "ai/AIServices.h"

#include "ai/AIRopeManService.h"
#include "ai/ComputerPlayerService.h"
#include "ai/ShotPlannerService.h"
#include "base/ServiceRegistry.h"

void RegisterAIServices(ServiceRegistry& registry) {
  registry.Add(g_RopePlanner, &AIRopeManService::Instance());
  registry.Add(g_ComputerPlayer, &ComputerPlayerService::Instance());
  registry.Add(g_ShotPlanner, &ShotPlannerService::Instance());
}
