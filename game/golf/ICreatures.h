// ICreatures: what golf play asks of the creature manager above it: the
// current creature (its body, its place and team, its aim) and the golf
// utility it runs. The checkpoints, the club power meter and the flag of
// the hole ask it.
//
// Reached through g_Creatures; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;

class ICreatures {
 public:
  // PlobMan::GetCurrentPlob of the running creature manager. Unregistered:
  // null, no current creature.
  virtual CollidableEntity* GetCurrentPlob() = 0;
  // The current creature's position and team (m_uTeam); false without a
  // creature manager or a current creature. Unregistered: false, no
  // creature.
  virtual bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) = 0;
  // The current creature's aim angle m_fAimAngle in degrees; false without
  // a current creature. Unregistered: false.
  virtual bool GetCurrentPlobAimAngle(float& degrees) = 0;
  // Plob::SetRuvaUtilityActivity(false, true) on the current creature: its
  // running golf utility stops at once. Unregistered: nothing, no utility
  // runs.
  virtual void SwitchOffRuvaUtility() = 0;

 protected:
  ~ICreatures() = default;
};

extern GameInterfaceSlot<ICreatures> g_Creatures;
