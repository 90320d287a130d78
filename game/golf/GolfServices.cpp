/*
 * Binds the g_Weapons slot to the WeaponsService instance through the given registry.
 */
#include "golf/GolfServices.h"

#include "base/ServiceRegistry.h"
#include "golf/WeaponsService.h"

void RegisterGolfServices(ServiceRegistry& registry) { registry.Add(g_Weapons, &WeaponsService::Instance()); }
