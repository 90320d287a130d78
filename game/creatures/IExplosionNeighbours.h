// IExplosionNeighbours: what the explosion manager asks of the areas that
// own the bodies it cannot blast itself: the flames of the battle weapons,
// the course's civilian spectators and the creature manager's ninja rope.
//
// Reached through g_ExplosionNeighbours; each method says what a caller
// gets while nothing is registered.
#pragma once

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;

class IExplosionNeighbours {
 public:
  // The flame body takes the push, scaled down to at most
  // GameOptions::GetFlameMaxSpeed() in length (Flame::BlastFlame).
  // Unregistered: nothing, no flame exists.
  virtual void BlastFlame(CollidableEntity* pFlame, const XVector3& push) = 0;
  // The civilian spectator body is blasted upwards
  // (CivilianPlob::BlastCivilian((0, 150.75, 0), true)). Unregistered:
  // nothing, no spectator exists.
  virtual void BlastCivilian(CollidableEntity* pCivilian) = 0;
  // When the creature manager's active rope is attached, it is tested for
  // a cut by an explosion at the centre with the radius
  // (NinjaRope::CheckForRopeCut). Unregistered: nothing, no rope exists.
  virtual void CheckForRopeCut(const XVector3& centre, float radius) = 0;

 protected:
  ~IExplosionNeighbours() = default;
};

extern GameInterfaceSlot<IExplosionNeighbours> g_ExplosionNeighbours;
