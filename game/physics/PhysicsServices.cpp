/*
 * Gives the registry the g_Collisions slot paired with the program's one CollisionsService.
 */
#include "physics/PhysicsServices.h"

#include "base/ServiceRegistry.h"
#include "physics/CollisionsService.h"

void RegisterPhysicsServices(ServiceRegistry& registry) { registry.Add(g_Collisions, &CollisionsService::Instance()); }
