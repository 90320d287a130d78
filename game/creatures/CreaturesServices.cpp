/*
 * Binds three global service slots to their singleton instances in the registry passed in, so
 * callers reach them through those globals.
 */
#include "creatures/CreaturesServices.h"

#include "base/ServiceRegistry.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/ExplosionsService.h"

void RegisterCreaturesServices(ServiceRegistry& registry) {
  registry.Add(g_Creatures, &CreaturesService::Instance());
  registry.Add(g_CurrentPlob, &CurrentPlobService::Instance());
  registry.Add(g_Explosions, &ExplosionsService::Instance());
}
