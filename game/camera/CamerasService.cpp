/*
 * Forwards calls from other areas to the CameraMan and PathDots instances that exist at that
 * moment. The pointers are looked up on each call and never kept, so either object may be created
 * or destroyed between calls.
 */
#include "camera/CamerasService.h"

#include "camera/CameraMan.h"
#include "camera/PathDots.h"
#include "camera/RuvaCamera.h"

CamerasService& CamerasService::Instance() {
  static CamerasService s_instance;
  return s_instance;
}

TaskObject* CamerasService::CreateCameraMan(IXCamera*) { return ZymCreate<CameraMan>(); }

TaskObject* CamerasService::GetCameraMan() { return CameraMan::c_pTheInstance; }

void CamerasService::FitCameraToLandscape() {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (!pCamera) return;
  // The bounds and the level are set before the step, so that the step already works with the new
  // landscape's values.
  pCamera->SetBoundsToLandscape();
  pCamera->SetZoomLevelIndex(2);
  pCamera->LogicUpdate(0);
}

void CamerasService::AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                                uint32_t time) {
  if (PathDots* pDots = PathDots::c_pTheInstance) pDots->AddDot(position, velocity, size, bCollided, time);
}

void CamerasService::ClearPathDots(const XVector3& start, uint32_t type) {
  if (PathDots* pDots = PathDots::c_pTheInstance) pDots->ClearDots(start, type);
}

void CamerasService::ClearTurnsPathDots() {
  if (PathDots* pDots = PathDots::c_pTheInstance) pDots->ClearTurnsDots();
}

bool CamerasService::AreAnyPathDotsWithinRange(const XVector3& point, float range, XVector3& out) {
  const PathDots* pDots = PathDots::c_pTheInstance;
  // Without dots the answer is false and out keeps the caller's value.
  return pDots && pDots->AreAnyDotsWithinRange(point, range, out);
}

void CamerasService::ProcessCameraInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) {
  if (CameraMan* pCameras = CameraMan::c_pTheInstance) pCameras->ProcessInput(time, inputFlags, playerId);
}
