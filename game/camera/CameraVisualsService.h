// CameraVisualsService: the entity visuals' service with the camera
// manager added, so that the game flow, which sits beside the cameras, can
// make the game's camera manager and find it: CreateCameraMan makes a
// CameraMan, whose initialisation creates the golf camera and attaches the
// application's game camera to it, and GetCameraMan answers the running
// one. Everything else is the entity visuals' own answer. The program's
// composition registers Instance() in g_Visuals.
#pragma once

#include "visuals/EntityVisualsService.h"

class CameraVisualsService : public EntityVisualsService {
 public:
  // The program's one service.
  static CameraVisualsService& Instance();

  // A new CameraMan, not initialised and with no reference yet. Its
  // initialisation attaches the application's game camera, the one the
  // game flow passes here.
  TaskObject* CreateCameraMan(IXCamera* pGameCamera) override;
  // CameraMan::c_pTheInstance.
  TaskObject* GetCameraMan() override;
};
