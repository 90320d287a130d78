/*
 * Puts the one ScorecardService into the g_Scorecard slot through the registry.
 */
#include "scorecard/ScorecardServices.h"

#include "base/ServiceRegistry.h"
#include "scorecard/ScorecardService.h"

void RegisterScorecardServices(ServiceRegistry& registry) { registry.Add(g_Scorecard, &ScorecardService::Instance()); }
