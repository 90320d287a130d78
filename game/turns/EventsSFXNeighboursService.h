// EventsSFXNeighboursService: what the event banners read of the turn logic
// and the current creature, behind IEventsSFXNeighbours: the turn logic's
// main state, its countdown sounds and timer, its win condition (through the
// later turn states that own it), and the current creature's reaction
// animation and sound events. Without a running turn logic or creature each
// answers as an unregistered interface does; the HUD's lay of the land keeps
// the fallback until its owner lands. The program's
// composition registers Instance() in g_EventsSFXNeighbours.
#pragma once

#include "scoring/EventsSFXNeighboursFallback.h"

class EventsSFXNeighboursService : public EventsSFXNeighboursFallback {
 public:
  // The program's one service.
  static EventsSFXNeighboursService& Instance();

  // Stops the creature's clip, puts its held weapon away and plays the
  // named clip once; nothing without a creature, a mesh or such a clip.
  void PlayCurrentPlobAnim(const char* pAnimName) override;
  // Plob::PlaySoundEvent on the current creature; nothing without one.
  void PlayCurrentPlobSoundEvent(uint32_t soundEvent) override;
  uint32_t GetTurnLogicState() override;
  void StopCountdownTimerSounds() override;
  bool ProcessWinCondition(bool bUpdate) override;
  // The turn logic's timer in seconds (99999 for untimed golf turns).
  float GetCountdownTimeLeft() override;
};
