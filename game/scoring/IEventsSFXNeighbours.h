// IEventsSFXNeighbours: what the event banners ask of the areas above them:
// the current creature's reactions, the turn logic's state, its challenge
// clock and win condition, and the golf HUD's lay-of-the-land display.
//
// Reached through g_EventsSFXNeighbours; each method says what a caller
// gets while nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IEventsSFXNeighbours {
 public:
  // ---- The current creature ----------------------------------------------
  // Plob::PlaySoundEvent on the current creature. Unregistered: nothing is
  // played.
  virtual void PlayCurrentPlobSoundEvent(uint32_t soundEvent) = 0;
  // Stops the current creature's animation, hides its held weapon and plays
  // the named animation once on its mesh. Unregistered: nothing is played.
  virtual void PlayCurrentPlobAnim(const char* pAnimName) = 0;

  // ---- The turn logic ----------------------------------------------------
  // TurnLogic's main state (eMainState). Unregistered: 0, none.
  virtual uint32_t GetTurnLogicState() = 0;
  // TurnLogic::StopCountdownTimerSounds. Unregistered: nothing.
  virtual void StopCountdownTimerSounds() = 0;
  // TurnLogic::ProcessWinCondition(bUpdate): whether the challenge's win
  // condition is met. Unregistered: false, never met.
  virtual bool ProcessWinCondition(bool bUpdate) = 0;
  // Seconds left on the challenge's countdown. Unregistered: 0.
  virtual float GetCountdownTimeLeft() = 0;

  // ---- The golf HUD ------------------------------------------------------
  // HudMan2::DisplayLayOfLand with the surface kind, when the HUD manager
  // exists. Unregistered: nothing is shown.
  virtual void DisplayLayOfLand(uint32_t surface) = 0;

 protected:
  ~IEventsSFXNeighbours() = default;
};

extern GameInterfaceSlot<IEventsSFXNeighbours> g_EventsSFXNeighbours;
