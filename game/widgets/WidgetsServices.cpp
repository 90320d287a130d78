/*
 * Puts the shared alerts and menus services into the registry under g_Alerts and g_Menus.
 */
#include "widgets/WidgetsServices.h"

#include "base/ServiceRegistry.h"
#include "widgets/AlertsService.h"
#include "widgets/MenusService.h"

void RegisterWidgetsServices(ServiceRegistry& registry) {
  registry.Add(g_Alerts, &AlertsService::Instance());
  registry.Add(g_Menus, &MenusService::Instance());
}
