/*
 * Registers the one ApplicationService instance as what g_App reaches.
 */
#include "shell/ShellServices.h"

#include "base/ServiceRegistry.h"
#include "shell/ApplicationService.h"

void RegisterShellServices(ServiceRegistry& registry) { registry.Add(g_App, &ApplicationService::Instance()); }
