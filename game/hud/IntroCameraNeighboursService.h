// IntroCameraNeighboursService: the cameras' neighbours with the level-intro
// question served by the running intro camera (IntroCameraMan): whether a
// sequence is in progress, and its state. Everything else is the turn
// area's own answer. The program's composition registers Instance() in
// g_CameraNeighbours.
#pragma once

#include "turns/CameraNeighboursService.h"

class IntroCameraNeighboursService : public CameraNeighboursService {
 public:
  // The program's one service.
  static IntroCameraNeighboursService& Instance();

  // True with the intro camera's state while its sequence runs; false
  // without an intro camera, before it begins and once it has finished.
  bool IsIntroSequenceInProgress(uint32_t& state) override;
};
