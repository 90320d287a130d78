// ITurnNeighbours: what the turn logic still asks through an interface of
// the managers below it: the held weapon's firing, lock and bridge pieces,
// the golf ball round and the creature's dummy ball, the flight arrows, the
// creatures' speech and end-of-game reaction, and the audio pitch.
//
// Reached through g_TurnNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class Plob;

class ITurnNeighbours {
 public:
  // ---- Weapons and clubs -------------------------------------------------
  // Hides the golf ball round. Unregistered: nothing.
  virtual void HideRuvaBall() = 0;

  // ---- Turn start services -----------------------------------------------
  // A speech list entry said by the creature. Unregistered: nothing.
  virtual void PlobSpeech(Plob* pPlob, uint32_t speech) = 0;
  // The creature's dummy golf ball shown with its skin, the club bag's
  // utility icon refreshed. Unregistered: nothing.
  virtual void ShowDummyBall(Plob* pPlob) = 0;

  // ---- The turn in play ------------------------------------------------------
  // Weapon::CancelFiring on the held weapon. Unregistered: nothing, no
  // weapon is held.
  virtual void CancelHeldWeaponFiring() = 0;
  // Whether the held weapon is in its state 7 with a sub-state other than 0
  // and not in mode 2 (the golf bag then stays shut). Unregistered: false.
  virtual bool IsHeldWeaponLocked() = 0;
  // The bridge pieces the current creature has left. Unregistered: 5, as
  // many as a fresh kit.
  virtual uint32_t GetBridgePiecesLeft() = 0;

  // ---- The end of the turn ---------------------------------------------------
  // The audio pitch. Unregistered: nothing.
  virtual void SetAudioPitch(float pitch) = 0;
  // The creature manager's two flight-arrow animations stopped.
  // Unregistered: nothing.
  virtual void StopFlightArrows() = 0;
  // Plob::TurnLogicGameHasEnded. Unregistered: nothing.
  virtual void PlobHeardGameEnded(Plob* pPlob) = 0;

 protected:
  ~ITurnNeighbours() = default;
};

extern GameInterfaceSlot<ITurnNeighbours> g_TurnNeighbours;
