// CameraNeighboursService: what the cameras and the aiming path dots ask of
// the game above them (ICameraNeighbours): the turn logic's state and its
// weapons panel, the creature manager's current creature, and the weapon
// manager's club and golf round. What the game does not serve yet keeps the
// fallback answer.
#pragma once

#include "camera/CameraNeighboursFallback.h"

class CameraNeighboursService : public CameraNeighboursFallback {
 public:
  static CameraNeighboursService& Instance();

  uint32_t GetTurnState() override;
  bool IsCameraInputBlocked() override;
  bool GetCurrentPlob(XVector3& position, uint32_t& facing) override;
  uint32_t GetCurrentClub() override;
  // The trackable id of WeaponMan::GetRuvaRound (the golf ball or mine in
  // flight); -1 without one.
  int32_t GetGolfBallTrackableId() override;
};
