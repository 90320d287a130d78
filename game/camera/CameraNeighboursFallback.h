// What the cameras get from ICameraNeighbours while nothing is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "camera/ICameraNeighbours.h"

class CameraNeighboursFallback : public ICameraNeighbours {
 public:
  uint32_t GetTurnState() override;
  bool IsCameraInputBlocked() override;
  void MaskTutorialInput(GamePad& pad) override;
  bool GetCurrentPlob(XVector3& position, uint32_t& facing) override;
  uint32_t GetCurrentClub() override;
  bool IsIntroSequenceInProgress(uint32_t& state) override;
  int32_t GetGolfBallTrackableId() override;
  uint32_t GetSheepHitCount() override;
  bool RandomLandscapeAllowsZoom() override;
  void SetPointerFrame(uint32_t frame) override;

  virtual ~CameraNeighboursFallback() = default;
};
