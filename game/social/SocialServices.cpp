/*
 * Publishes the single GamerProfilesService instance by adding it to the service registry.
 */
#include "social/SocialServices.h"

#include "base/ServiceRegistry.h"
#include "social/GamerProfilesService.h"

void RegisterSocialServices(ServiceRegistry& registry) {
  registry.Add(g_GamerProfiles, &GamerProfilesService::Instance());
}
