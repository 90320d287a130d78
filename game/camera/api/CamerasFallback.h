// What callers of ICameras get while nothing is registered.
#pragma once

#include "camera/api/ICameras.h"

class CamerasFallback : public ICameras {
 public:
  TaskObject* CreateCameraMan(IXCamera* pGameCamera) override;
  TaskObject* GetCameraMan() override;
  void FitCameraToLandscape() override;
  void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                  uint32_t time) override;

  virtual ~CamerasFallback() = default;
};
