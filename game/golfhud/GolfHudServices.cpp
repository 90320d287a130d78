/*
 * Puts the one GolfHudService into the registry as g_GolfHud.
 */
#include "golfhud/GolfHudServices.h"

#include "base/ServiceRegistry.h"
#include "golfhud/GolfHudService.h"

void RegisterGolfHudServices(ServiceRegistry& registry) { registry.Add(g_GolfHud, &GolfHudService::Instance()); }
