/*
 * Puts the single TutorialsService into the g_Tutorials slot through the given registry.
 */
#include "tutorials/TutorialsServices.h"

#include "base/ServiceRegistry.h"
#include "tutorials/TutorialsService.h"

void RegisterTutorialsServices(ServiceRegistry& registry) { registry.Add(g_Tutorials, &TutorialsService::Instance()); }
