/*
 * Points three registry entries at the screens' service singletons; the registry is given plain
 * addresses, so the objects must outlive their use.
 */
#include "screens/ScreensServices.h"

#include "base/ServiceRegistry.h"
#include "screens/DebugToolsService.h"
#include "screens/ScreensService.h"
#include "screens/SetUpScreensService.h"

void RegisterScreensServices(ServiceRegistry& registry) {
  registry.Add(g_Screens, &ScreensService::Instance());
  registry.Add(g_DebugTools, &DebugToolsService::Instance());
  registry.Add(g_SetUpScreens, &SetUpScreensService::Instance());
}
