// IProfileService: what areas below the profile store ask of it: the
// profile storage's step, and what the common game data and the golf rules
// read from the current profile (its teams, beginner scheme, selected
// landscape and pickup records) and write to it (the selected scheme).
//
// Reached through g_Profile; each method says what a caller gets while the
// profile area is not registered. A store without a current profile answers
// the same.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class LandRefData;
class PickupDataCon;
class SchemeData;
class TeamData;

class IProfileService {
 public:
  // ---- Storage -----------------------------------------------------------
  // MemStickUtil::Update, the profile storage's step, every frame.
  // Unregistered: nothing.
  virtual void UpdateStorage() = 0;

  // ---- Current profile ---------------------------------------------------
  // The current profile's team at a position of its team list, or null past
  // its end. Unregistered: null.
  virtual TeamData* GetTeam(uint32_t position) = 0;
  // The current profile's beginner scheme and selected landscape reference.
  // Unregistered: null.
  virtual const SchemeData* GetBeginnerScheme() = 0;
  virtual const LandRefData* GetSelectedLandRef() = 0;
  // Makes the scheme the profile's selected scheme. Unregistered: nothing.
  virtual void SetSelectedScheme(SchemeData* pScheme) = 0;
  // The current profile's pickup records. Unregistered: none (null).
  virtual PickupDataCon* GetPickupData() = 0;

 protected:
  ~IProfileService() = default;
};

extern GameInterfaceSlot<IProfileService> g_Profile;
