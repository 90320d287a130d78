// CamerasService: the cameras' answers to other areas (ICameras): the
// camera manager made for the game flow (its initialisation creates the
// golf camera and attaches the application's game camera to it) and the
// running one, the camera manager's game camera framing a newly loaded
// landscape, the aiming path dots (PathDots) taken, cleared and looked up
// and the player's camera buttons; without a camera or dots nothing
// happens. The program's composition registers
// Instance() in g_Cameras.
#pragma once

#include "camera/api/ICameras.h"

class CamerasService final : public ICameras {
 public:
  // The program's one service.
  static CamerasService& Instance();

  // A new CameraMan, not initialised and with no reference yet. Its
  // initialisation attaches the application's game camera, the one the
  // game flow passes here.
  TaskObject* CreateCameraMan(IXCamera* pGameCamera) override;
  // CameraMan::c_pTheInstance.
  TaskObject* GetCameraMan() override;

  // The camera manager's camera: bounds from the landscape, zoom level 2
  // and one logic step at time 0.
  void FitCameraToLandscape() override;
  void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                  uint32_t time) override;
  void ClearPathDots(const XVector3& start, uint32_t type) override;
  void ClearTurnsPathDots() override;
  bool AreAnyPathDotsWithinRange(const XVector3& point, float range, XVector3& out) override;
  void ProcessCameraInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) override;
};
