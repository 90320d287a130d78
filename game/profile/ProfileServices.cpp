/*
 * Registers the one ProfileService instance under g_Profile in the given registry.
 */
#include "profile/ProfileServices.h"

#include "base/ServiceRegistry.h"
#include "profile/ProfileService.h"

void RegisterProfileServices(ServiceRegistry& registry) { registry.Add(g_Profile, &ProfileService::Instance()); }
