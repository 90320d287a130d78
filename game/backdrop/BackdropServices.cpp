/*
 * Enters the backdrop and bubbles services in the registry under the globals that other areas call
 * them through.
 */
#include "backdrop/BackdropServices.h"

#include "backdrop/BackdropService.h"
#include "backdrop/BubblesService.h"
#include "base/ServiceRegistry.h"

void RegisterBackdropServices(ServiceRegistry& registry) {
  registry.Add(g_Backdrop, &BackdropService::Instance());
  registry.Add(g_Bubbles, &BubblesService::Instance());
}
