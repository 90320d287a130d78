// What callers of IEventsSFXNeighbours get while nothing is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "scoring/IEventsSFXNeighbours.h"

class EventsSFXNeighboursFallback : public IEventsSFXNeighbours {
 public:
  void PlayCurrentPlobSoundEvent(uint32_t soundEvent) override;
  void PlayCurrentPlobAnim(const char* pAnimName) override;
  uint32_t GetTurnLogicState() override;
  void StopCountdownTimerSounds() override;
  bool ProcessWinCondition(bool bUpdate) override;
  float GetCountdownTimeLeft() override;
  void DisplayLayOfLand(uint32_t surface) override;
};
