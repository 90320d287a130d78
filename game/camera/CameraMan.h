// CameraMan: the one camera manager. It creates the game's one camera, a
// RuvaCamera, as its child, hands it the application's game camera and
// passes it the input the turn logic gives the manager. Other parts of the
// game reach the camera through CameraMan::c_pTheInstance.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "tasks/BaseManager.h"

class IXCamera;
class RuvaCamera;

ZYM_DECLARE_CLASS(CameraMan);

class CameraMan : public BaseManager {
  ZYM_CLASS_EX(CameraMan, XEntityClass);

 public:
  static CameraMan* c_pTheInstance;

  CameraMan();
  ~CameraMan() override;

  // Creates the camera, starts it and hangs it under the manager; the
  // application's game camera, when there is one, is attached at once.
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void ProcessInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) override;
  void CleanUp() override;

  // Attaches the engine camera to the game camera (ignored when null).
  void SetCamera(IXCamera* pCamera);
  RuvaCamera* GetCamera() const { return m_pCamera.Get(); }
  // The manager's camera, or null when there is no manager.
  static RuvaCamera* GetTheCamera() { return c_pTheInstance ? c_pTheInstance->GetCamera() : nullptr; }

 private:
  ZymPtr<RuvaCamera> m_pCamera;
};
