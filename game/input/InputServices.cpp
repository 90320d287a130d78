/*
 * Registers the program's one input service in the slot g_Input.
 */
#include "input/InputServices.h"

#include "base/ServiceRegistry.h"
#include "input/GameInputService.h"

void RegisterInputServices(ServiceRegistry& registry) { registry.Add(g_Input, GameInputService::Instance()); }
