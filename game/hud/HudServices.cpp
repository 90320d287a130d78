/*
 * Registers the HudService singleton under g_Hud; the pointer stays valid because Instance()
 * returns a function-local static.
 */
#include "hud/HudServices.h"

#include "base/ServiceRegistry.h"
#include "hud/HudService.h"

void RegisterHudServices(ServiceRegistry& registry) { registry.Add(g_Hud, &HudService::Instance()); }
