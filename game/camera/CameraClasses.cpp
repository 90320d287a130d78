/*
 * Registers the classes of the camera tasks with the class manager, which lets them be created by
 * class name.
 */
#include "camera/CameraClasses.h"

#include "XBase/ZymClassManager.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"

void RegisterCameraClasses() {
  // The cameras.
  ZymClassManager::RegisterClass(Camera_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaCamera_GetRegistrationClass());
  ZymClassManager::RegisterClass(CameraMan_GetRegistrationClass());
}
