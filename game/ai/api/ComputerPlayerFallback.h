// What callers of IComputerPlayer get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "ai/api/IComputerPlayer.h"

class ComputerPlayerFallback : public IComputerPlayer {
 public:
  bool HasShotManager() override;
  void PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) override;
  void RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) override;
  uint32_t GetAIPathChunkCount() override;
  XVector3 GetAIPathTopChunkCentre() override;
  void PopAIPathChunk() override;
  bool IsAIRopePlannerBusy() override;
  void StartComputerPlayer(Plob* pPlob) override;
  void EndComputerPlayerTurn(Plob* pPlob) override;
  bool CanPlobReachBall(Plob* pPlob) override;

  virtual ~ComputerPlayerFallback() = default;
};
