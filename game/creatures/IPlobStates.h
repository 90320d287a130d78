// IPlobStates: the work a creature does inside its states, the operations
// its state changes and its logic update call, and the creature operations
// its manager's turn effects use, which are built in later steps: the
// stroke, shots, flight, the rope, utilities, weapons, slides, blasts,
// crates, death marks, drowning, thinking, the looks, names and the debug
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
  // Walking, Turning, Falling, RopeFalling and Recovering, which the
  // creature handles itself; for Idle, what follows the creature's own
  // footing: looks and weapon; for InShot, what follows its footing and the
  // release of its activity: the golf utility and the game-over idle test).
  // Unregistered: nothing, the creature stays in its state.
  virtual void UpdateState(Plob* pPlob, uint32_t state, uint32_t time) = 0;
  // The own input handler of OnJetPack, OnNinjaRope, OnParachute,
  // UsingGirder and InShot. Unregistered: nothing.
  virtual void HandleStateInput(Plob* pPlob, uint32_t state) = 0;
  // Leaving InShot (CleanUpInShotState), entering Idle (IdleAnimReset),
  // the death mark (SetMarkedForDeath(0)). Unregistered: nothing.
  virtual void CleanUpInShotState(Plob* pPlob) = 0;
  virtual void IdleAnimReset(Plob* pPlob) = 0;
  virtual void ClearMarkedForDeath(Plob* pPlob) = 0;
  // A long fall with the parachute chosen: the parachute selected and
  // opened, the computer player's record marked, the best other weapon
  // selected again; whether it opened. Unregistered: false, the fall goes
  // on as a long fall.
  virtual bool OpenParachute(Plob* pPlob) = 0;
  // Marks the computer player's simulation record of the creature as
  // fallen. Unregistered: nothing, no record is attached.
  virtual void MarkSimulationFallen(Plob* pPlob) = 0;
  // The walking creature collects the crates its volume meets along the
  // move. Unregistered: nothing, no crates exist.
  virtual void CollectCratesInWay(Plob* pPlob, const XVector3& move) = 0;
  // The debug tools' per-step test of the current creature
  // (Fubaromaton::Test). Unregistered: nothing.
  virtual void FubaromatonTest(Plob* pPlob) = 0;

  // The logic update's steps owned by the rope, death, thinking and
  // preview parts: PreUpdate_NinjaRope, PostUpdate_NinjaRope, DrownPlob,
  // PostUpdate_Thinks and the shot preview's refresh. Unregistered:
  // nothing, the step is skipped.
  virtual void PreUpdateNinjaRope(Plob* pPlob) = 0;
  virtual void PostUpdateNinjaRope(Plob* pPlob) = 0;
  virtual void DrownPlob(Plob* pPlob) = 0;
  virtual void PostUpdateThinks(Plob* pPlob, uint32_t time) = 0;
  virtual void UpdateShotPreview(Plob* pPlob) = 0;
  // The death mark (0 none, 1 new, 2 marked, 3 about to be cleared) and
  // its change (SetMarkedForDeath). Unregistered: 0, and a change is
  // dropped.
  virtual uint32_t GetMarkedForDeath(Plob* pPlob) = 0;
  virtual void SetMarkedForDeath(Plob* pPlob, uint32_t mark) = 0;
  // The skin colour follows the poison (UpdateSkinColour). Unregistered:
  // nothing, the skin keeps its colour.
  virtual void UpdateSkinColour(Plob* pPlob) = 0;
  // m_sPlobName becomes a new random name (PlobNameGenerator::
  // GetRandomName). Unregistered: the creature keeps its name.
  virtual void GiveRandomName(Plob* pPlob) = 0;
  // While the main mesh plays nothing it loops the utility's hold clip
  // (m_uHoldUtilityAnimIdx), and the held mesh its own
  // (m_uUtilityHoldAnimIdx). Unregistered: nothing, no utility clip is
  // chosen.
  virtual void PlayUtilityHoldAnims(Plob* pPlob) = 0;
  // Both utility hold clips become none (-1). Unregistered: nothing, none
  // is chosen.
  virtual void ClearUtilityHoldAnims(Plob* pPlob) = 0;

  // The battle utilities' own operations, reached from the weapon and
  // utility selection and the fire button (golf never selects them).
  // Unregistered: each logs a line and does nothing; the queries answer
  // false, so the fire button is not taken.
  // Plob::StartUsingNinjaRope, StopUsingNinjaRope, and the creature
  // manager's rope object cancelled (NinjaRope::CancelRope).
  virtual void StartUsingNinjaRope(Plob* pPlob) = 0;
  virtual void StopUsingNinjaRope(Plob* pPlob) = 0;
  virtual void CancelNinjaRope(Plob* pPlob) = 0;
  // Plob::StartUsingJetPack when the creature has fuel left (whether it
  // started), StopUsingJetPack.
  virtual bool StartUsingJetPack(Plob* pPlob) = 0;
  virtual void StopUsingJetPack(Plob* pPlob) = 0;
  // Plob::StopUsingParachute(bClose).
  virtual void StopUsingParachute(Plob* pPlob, bool bClose) = 0;
  // Plob::StopUsingPneumaticDrill.
  virtual void StopUsingPneumaticDrill(Plob* pPlob) = 0;
  // Plob::StartPlacingGirder with the girder kind (1 girder, 5 bridge kit).
  virtual void StartPlacingGirder(Plob* pPlob, uint32_t kind) = 0;
  // The fire button with the drill or the parachute in use
  // (HandleInput_FireButton_Utility_PneumaticDrill, _Parachute); whether it
  // was taken.
  virtual bool HandleFireButtonDrill(Plob* pPlob) = 0;
  virtual bool HandleFireButtonParachute(Plob* pPlob) = 0;

 protected:
  ~IPlobStates() = default;
};

extern GameInterfaceSlot<IPlobStates> g_PlobStates;
