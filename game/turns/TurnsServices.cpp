/*
 * Binds the shared instances of the two turn services to their slots, g_InGame and g_Turns.
 */
#include "turns/TurnsServices.h"

#include "base/ServiceRegistry.h"
#include "turns/GameLogicService.h"
#include "turns/TurnsService.h"

void RegisterTurnsServices(ServiceRegistry& registry) {
  registry.Add(g_InGame, &GameLogicService::Instance());
  registry.Add(g_Turns, &TurnsService::Instance());
}
