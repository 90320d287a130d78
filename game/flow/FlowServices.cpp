/*
 * Enters g_Flow in the given registry with the GameFlowService instance.
 */
#include "flow/FlowServices.h"

#include "base/ServiceRegistry.h"
#include "flow/GameFlowService.h"

void RegisterFlowServices(ServiceRegistry& registry) { registry.Add(g_Flow, &GameFlowService::Instance()); }
