// What callers of ICameras get while nothing is registered.
#pragma once

#include "camera/api/ICameras.h"

// Overrides each ICameras method with an empty body or a null or false result, so a caller can go
// through g_Cameras at any time. Callers that use a returned task must still check it for null.
class CamerasFallback : public ICameras {
 public:
  TaskObject* CreateCameraMan(IXCamera* pGameCamera) override;
  TaskObject* GetCameraMan() override;
  void FitCameraToLandscape() override;
  void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                  uint32_t time) override;
  void ClearPathDots(const XVector3& start, uint32_t type) override;
  void ClearTurnsPathDots() override;
  bool AreAnyPathDotsWithinRange(const XVector3& point, float range, XVector3& out) override;
  void ProcessCameraInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) override;

  virtual ~CamerasFallback() = default;
};
