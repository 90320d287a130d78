// IFlagNeighbours: what the flag of the hole asks of the areas above it:
// the current creature (its place and team), the team logic's turn count
// and the creature's golf utility, which a holed ball switches off.
//
// Reached through g_FlagNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class IFlagNeighbours {
 public:
  // PlobMan's current creature: its position and team (m_uTeam); false
  // without a creature manager or a current creature. Unregistered: false,
  // no creature.
  virtual bool GetCurrentPlob(XVector3& position, uint32_t& team) = 0;
  // TeamLogic::GetNumTurns of the team. Unregistered: 0.
  virtual uint32_t GetNumTurns(uint32_t team) = 0;
  // Plob::SetRuvaUtilityActivity(false, true) on the current creature: its
  // running golf utility stops at once. Unregistered: nothing, no utility
  // runs.
  virtual void SwitchOffRuvaUtility() = 0;

 protected:
  ~IFlagNeighbours() = default;
};

extern GameInterfaceSlot<IFlagNeighbours> g_FlagNeighbours;
