/*
 * Puts the cameras' service into the registry's g_Cameras slot.
 */
#include "camera/CameraServices.h"

#include "base/ServiceRegistry.h"
#include "camera/CamerasService.h"

void RegisterCameraServices(ServiceRegistry& registry) { registry.Add(g_Cameras, &CamerasService::Instance()); }
