// IPlobStates: the work a creature does inside its states, the operations
// its state changes and its logic update call, and the creature operations
// its manager's turn effects use, which are built in later steps: the
// stroke, shots, utilities, weapons and the debug
// tools' tests. The state machine dispatches to it; the creature
// area registers the real handlers as they land.
//
// Reached through g_PlobStates; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class Plob;

class IPlobStates {
 public:
  // The state's logic update (every state but Targeting, Gesturing,
  // Walking, Turning, Falling, RopeFalling, Recovering, OnNinjaRope,
  // OnJetPack, OnParachute, UsingGirder, UsingDrill, BlowTorching,
  // FirePunching and DoingKamikaze, which the creature handles itself;
  // for Idle, what follows the creature's own
  // footing and looks: the weapon; for InShot, what follows its footing and
  // the release of its activity: the golf utility; the creature's game-over
  // idle test follows).
  // Unregistered: nothing, the creature stays in its state.
  virtual void UpdateState(Plob* pPlob, uint32_t state, uint32_t time) = 0;
  // The own input handler of the states not handled by the creature.
  // Unregistered: nothing.
  virtual void HandleStateInput(Plob* pPlob, uint32_t state) = 0;
  // The debug tools' per-step test of the current creature
  // (Fubaromaton::Test). Unregistered: nothing.
  virtual void FubaromatonTest(Plob* pPlob) = 0;

  // The shot preview's refresh in the logic update. Unregistered:
  // nothing, the step is skipped.
  virtual void UpdateShotPreview(Plob* pPlob) = 0;
  // While the main mesh plays nothing it loops the utility's hold clip
  // (m_uHoldUtilityAnimIdx), and the held mesh its own
  // (m_uUtilityHoldAnimIdx). Unregistered: nothing, no utility clip is
  // chosen.
  virtual void PlayUtilityHoldAnims(Plob* pPlob) = 0;
  // Both utility hold clips become none (-1). Unregistered: nothing, none
  // is chosen.
  virtual void ClearUtilityHoldAnims(Plob* pPlob) = 0;

 protected:
  ~IPlobStates() = default;
};

extern GameInterfaceSlot<IPlobStates> g_PlobStates;
