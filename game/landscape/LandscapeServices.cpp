/*
 * Puts the single LandscapeService into g_Landscape when the program registers its services.
 */
#include "landscape/LandscapeServices.h"

#include "base/ServiceRegistry.h"
#include "landscape/LandscapeService.h"

void RegisterLandscapeServices(ServiceRegistry& registry) { registry.Add(g_Landscape, &LandscapeService::Instance()); }
