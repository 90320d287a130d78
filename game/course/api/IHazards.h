// IHazards: what the areas below the course ask of the hole's hazards and
// objects: the pickups collected in this game, which the hole progress
// records; for the physics the hazards' magnetic pull and the crates and
// gravestones woken near a point; and for golf play the spectators'
// reactions, the safety of a shot's end and the hazards' and course
// objects' steps during a simulated flight; for the turn logic the hazards'
// turn hooks, the skill-shot targets and the target win tests, the
// interactive objects and the crates. The intro fly-over asks whether the
// skill-shot targets are in their opening show.
//
// Reached through g_Hazards; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class IHazards {
 public:
  // HazardsMan::GetCurrentPickups: the coins and gifts collected in this
  // game; false when no hazard manager exists. Unregistered: false, none.
  virtual bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) = 0;
  // HazardsMan::GetCombinedMagneticForceAtPoint into force; false when no
  // hazard manager exists. Unregistered: false.
  virtual bool GetMagneticForce(const XVector3& point, XVector3& force) = 0;
  // CrateMan::ProdNearbyCrates, and the creatures' gravestones that are up
  // and at rest woken near the point; nothing without a crate manager, a
  // creature manager or a collision manager. Unregistered: nothing, no
  // such bodies exist.
  virtual void ProdNearbyCrates(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyGravestones(const XVector3& point, float radius) = 0;
  // The x positions of the crate manager's crates that are not suspended
  // and, unless bAllCrates, not at rest, which a dropped crate keeps clear
  // of; at most `max`; their count. Unregistered: 0, which the fallback
  // says once in the log.
  virtual uint32_t GetDropObstacleCrates(bool bAllCrates, float* pX, uint32_t max) = 0;

  // ---- Golf play ----------------------------------------------------------
  // Whether HazardsMan exists. Unregistered: false.
  virtual bool HasHazardMan() = 0;
  // HazardsMan::CheckForChange: true when a hazard has noted a change since
  // it was last asked (asking takes the notes); the creature's aim preview
  // runs again then. Unregistered: false, only the creature's own aim,
  // power, facing, weapon or position renew the preview.
  virtual bool HaveHazardsChanged() = 0;
  // HazardsMan::TriggerCivilianApplause and TriggerCivilianDisappointment:
  // the spectators cheer or groan. Unregistered: nothing.
  virtual void TriggerCivilianApplause() = 0;
  virtual void TriggerCivilianDisappointment() = 0;
  // HazardsMan::IsSafeHere, the safety test of a shot's end. Unregistered:
  // true, nothing is unsafe.
  virtual bool IsSafeHere(const XVector3& point) = 0;
  // HazardsMan::SimulateHazards and InteractiveObjMan::SimulateObjects at
  // the time, the magnets' and the objects' steps of a simulated flight,
  // when those managers exist. Unregistered: nothing, no hazards or course
  // objects.
  virtual void SimulateHazards(uint32_t time) = 0;
  virtual void SimulateInteractiveObjects(uint32_t time) = 0;

  // ---- The turn's hazards, targets, objects and crates ---------------------
  // HazardsMan::TurnStarted and TurnEnded. Unregistered: nothing.
  virtual void HazardsTurnStarted() = 0;
  virtual void HazardsTurnEnded() = 0;
  // The hazards' achievement hits reset. Unregistered: nothing.
  virtual void ResetHazardHits() = 0;
  // The skill-shot targets are in their opening steps 1 to 4.
  // Unregistered: false.
  virtual bool AreSkillShotTargetsOpening() = 0;
  // The skill-shot targets all hidden, and their update (at the end of the
  // game's opening and at each post-turn). Unregistered: nothing, there are
  // no targets.
  virtual void HideSkillShotTargets() = 0;
  virtual void UpdateSkillShotTargets() = 0;
  // Whether every target hazard is destroyed (with bSkillShot, counting the
  // skill-shot kind); and whether any skill-shot target is left.
  // Unregistered: false; true, the goal is never reached.
  virtual bool AreAllTargetHazardsDestroyed(bool bSkillShot) = 0;
  virtual bool AreSkillShotTargetsLeft() = 0;
  // Keepie-uppies: an interactive object other than kind 2 is active.
  // Unregistered: false.
  virtual bool IsInteractiveObjectRunning() = 0;
  // The interactive course objects' input. Unregistered: nothing.
  virtual void ForwardInputToInteractiveObjects(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // Whether a crate manager exists. Unregistered: false.
  virtual bool HasCrateMan() = 0;
  // CrateMan::AddNewCrate(kind, 1, true, -1, -1); true when placed.
  // Unregistered: false.
  virtual bool AddNewCrate(uint32_t kind) = 0;
  // CrateMan::PlaceItemFromGameData for a scripted drop. Unregistered:
  // nothing.
  virtual void PlaceCrateDrop(uint32_t drop) = 0;
  // Whether a crate is left on the landscape. Unregistered: false.
  virtual bool AreCratesLeft() = 0;
  // CrateMan::AddNewCrate(kind, 1, false, x, y): a crate of the kind
  // placed at the point; true when placed. Unregistered, or without a
  // crate manager: false.
  virtual bool AddCrateAt(uint32_t kind, float x, float y) = 0;
  // The crates of a kind still on the landscape. Unregistered, or without
  // a crate manager: 0.
  virtual uint32_t GetLiveCrateCount(uint32_t kind) = 0;
  // HazardsMan::CanPlobWalkHere: no hazard keeps a creature from the
  // point. Unregistered, or without a hazards manager: true.
  virtual bool CanPlobWalkHere(const XVector3& point) = 0;
  // HazardsMan::SortOutPickups: the hole's pickups counted into the
  // tally. Unregistered, or without a hazards manager: nothing.
  virtual void SortOutPickups() = 0;

 protected:
  ~IHazards() = default;
};

extern GameInterfaceSlot<IHazards> g_Hazards;
