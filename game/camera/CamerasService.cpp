#include "camera/CamerasService.h"

#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"

CamerasService& CamerasService::Instance() {
  static CamerasService s_instance;
  return s_instance;
}

void CamerasService::FitCameraToLandscape() {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (!pCamera) return;
  pCamera->SetBoundsToLandscape();
  pCamera->SetZoomLevelIndex(2);
  pCamera->LogicUpdate(0);
}
