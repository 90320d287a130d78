/*
 * Adds the single StatsService instance to the registry under g_Stats.
 */
#include "scoring/ScoringServices.h"

#include "base/ServiceRegistry.h"
#include "scoring/StatsService.h"

void RegisterScoringServices(ServiceRegistry& registry) { registry.Add(g_Stats, &StatsService::Instance()); }
