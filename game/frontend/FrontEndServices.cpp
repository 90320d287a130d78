/*
 * Adds the front-end service and the windows service to the given registry under their global
 * slots.
 */
#include "frontend/FrontEndServices.h"

#include "base/ServiceRegistry.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"

void RegisterFrontEndServices(ServiceRegistry& registry) {
  registry.Add(g_FrontEnd, &FrontEndService::Instance());
  registry.Add(g_Windows, &WindowsService::Instance());
}
