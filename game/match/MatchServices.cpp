/*
 * Puts the match start service's single instance under g_MatchStart in the registry.
 */
#include "match/MatchServices.h"

#include "base/ServiceRegistry.h"
#include "match/MatchStartService.h"

void RegisterMatchServices(ServiceRegistry& registry) { registry.Add(g_MatchStart, &MatchStartService::Instance()); }
