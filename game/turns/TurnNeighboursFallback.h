// What callers of ITurnNeighbours get while nothing is registered; tests
// derive their fakes from it.
#pragma once

#include "turns/ITurnNeighbours.h"

class TurnNeighboursFallback : public ITurnNeighbours {
 public:
  void HideRuvaBall() override;
  void PlobSpeech(Plob* pPlob, uint32_t speech) override;
  void ShowDummyBall(Plob* pPlob) override;

  void CancelHeldWeaponFiring() override;
  bool IsHeldWeaponLocked() override;
  uint32_t GetBridgePiecesLeft() override;
  void SetAudioPitch(float pitch) override;
  void StopFlightArrows() override;
  void PlobHeardGameEnded(Plob* pPlob) override;

  virtual ~TurnNeighboursFallback() = default;
};
