// ICurrentPlob: what the held weapon, the weapon manager and the rounds ask
// of the creature manager's current creature, the one whose turn it is:
// its state, weapon, utility and aim, its fuse setting, spin and the
// height its shots start from, its size, flags, visibility and control,
// and its mesh with the hands that hold the weapon. Its body, place, team
// and golf utility, and the other creatures, are ICreatures'.
//
// Reached through g_CurrentPlob; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class BaseMesh;

class ICurrentPlob {
 public:
  // The current creature's state word m_eState. Unregistered: 0, no state
  // bit set.
  virtual uint32_t GetCurrentPlobState() = 0;
  // The current creature's weapon m_uWeapon. Unregistered: -1, none.
  virtual int32_t GetCurrentPlobWeapon() = 0;
  // PlobMan::GetCurrentWeaponUtilityID, the weapon or utility the current
  // creature has selected. Unregistered: -1 (none), which the fallback says
  // once in the log.
  virtual int32_t GetCurrentWeaponUtilityID() = 0;
  // The current creature's utility in use m_uUtility and its
  // m_fAimAngleTarget. Unregistered: -1 (none) and 0.
  virtual int32_t GetCurrentPlobUtility() = 0;
  virtual float GetCurrentPlobAimAngleTarget() = 0;
  // Sets the current creature's m_fAimAngle. Unregistered: nothing.
  virtual void SetCurrentPlobAimAngle(float degrees) = 0;
  // Sets the current creature's fuse setting, the seconds the weapon
  // manager's fuse time was just set to. Unregistered: nothing, which the
  // fallback says once in the log.
  virtual void SetCurrentPlobFuseSetting(uint32_t seconds) = 0;
  // Plob::GetSpinPower of the current creature. Unregistered: 0 (no spin),
  // which the fallback says once in the log.
  virtual float GetCurrentPlobSpinPower() = 0;
  // Plob::GetShotOffset, the height above the current creature's position
  // that its shots start from. Unregistered: 0, which the fallback says
  // once in the log.
  virtual float GetCurrentPlobShotOffset() = 0;
  // Plob's kPlobScale times the current creature's m_fScale. Unregistered:
  // 1.
  virtual float GetCurrentPlobScale() = 0;
  // The current creature's m_uFlags. Unregistered: 0, no bit set.
  virtual uint32_t GetCurrentPlobFlags() = 0;
  // Whether the current creature is invisible (m_uFlags2 bit 0x2) with its
  // m_bVisible clear. Unregistered: false.
  virtual bool IsCurrentPlobHidden() = 0;
  // Whether a human controls the current creature. Unregistered: false.
  virtual bool IsCurrentPlobHuman() = 0;
  // The current creature's main mesh, which plays the swing and the idles
  // with the club. Unregistered: null, no creature mesh.
  virtual BaseMesh* GetCurrentPlobMesh() = 0;
  // The current creature colours the hands of the held mesh with its skin
  // colour (Plob::ColourHands). Unregistered: the hands keep the mesh's
  // colour, which the fallback says once in the log.
  virtual void ColourHeldMeshHands(BaseMesh* pMesh) = 0;

 protected:
  ~ICurrentPlob() = default;
};

extern GameInterfaceSlot<ICurrentPlob> g_CurrentPlob;
