// ILandscapeNeighbours: the landscape's questions that no area answers yet:
// the front-end manager as the parent task of the theme's ambience sounds,
// and the creatures, flames and crates that a dropped crate keeps clear of.
// Their owners (the front end, the creatures, the battle weapons and the
// course) sit above the landscape; answering them would change where the
// ambience sounds hang and where crates land, so nothing registers this
// interface and the start-up's list of unregistered interfaces names it.
//
// Reached through g_LandscapeNeighbours; each method says what a caller
// gets while nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class TaskObject;

class ILandscapeNeighbours {
 public:
  // FrontendMan::c_pTheInstance. Unregistered: null; the ambience sounds
  // are then made without a parent task.
  virtual TaskObject* GetFrontendManTask() = 0;
  // The x positions of what a dropped crate keeps clear of: living
  // creatures (bCreatures), flames in use (bFlames) and crates that are not
  // suspended and, unless bAllCrates, not at rest; at most `max`; their
  // count. Unregistered: 0.
  virtual uint32_t GetDropObstacles(bool bCreatures, bool bFlames, bool bAllCrates, float* pX, uint32_t max) = 0;

 protected:
  ~ILandscapeNeighbours() = default;
};

extern GameInterfaceSlot<ILandscapeNeighbours> g_LandscapeNeighbours;
