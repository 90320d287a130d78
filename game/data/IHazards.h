// IHazards: what the areas below the course ask of the hole's hazards and
// objects: the pickups collected in this game, which the hole progress
// records; for the physics the hazards' magnetic pull and the crates and
// gravestones woken near a point; and for golf play the spectators'
// reactions, the safety of a shot's end and the hazards' and course
// objects' steps during a simulated flight.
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
  // of; at most `max`; their count. No area answers it yet: serving it
  // would change where crates land. Every caller gets the fallback, 0,
  // which says so once in the log.
  virtual uint32_t GetDropObstacleCrates(bool bAllCrates, float* pX, uint32_t max) = 0;

  // ---- Golf play ----------------------------------------------------------
  // Whether HazardsMan exists. Unregistered: false.
  virtual bool HasHazardMan() = 0;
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

 protected:
  ~IHazards() = default;
};

extern GameInterfaceSlot<IHazards> g_Hazards;
