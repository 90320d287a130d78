/*
 * Makes a CameraMan and finds the running one; the engine camera passed to CreateCameraMan is
 * ignored here.
 */
#include "camera/CameraVisualsService.h"

#include "camera/CameraMan.h"

CameraVisualsService& CameraVisualsService::Instance() {
  static CameraVisualsService s_instance;
  return s_instance;
}

TaskObject* CameraVisualsService::CreateCameraMan(IXCamera*) { return ZymCreate<CameraMan>(); }

TaskObject* CameraVisualsService::GetCameraMan() { return CameraMan::c_pTheInstance; }
