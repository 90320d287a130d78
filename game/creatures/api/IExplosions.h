// IExplosions: what golf play asks of the explosion manager: a round's
// explosion set off, its sound played, and the damage and push an
// explosion's record gives at a point (the simulated explosions of the shot
// planner's candidates weigh the bodies with them). The rounds ask it. The
// areas above the creatures reach the explosion manager only through it: the
// course's objects set off their own explosions, and the rounds and the
// course's objects cut craters without an explosion.
//
// Reached through g_Explosions; each method says what a caller gets while
// nothing is registered.
#pragma once

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;
class Round;
struct ExplosionData;

class IExplosions {
 public:
  // ExplosionMan::Explosion with the record and the round, when an
  // explosion manager exists. Unregistered: nothing, no explosion.
  virtual void Explosion(const ExplosionData& data, Round* pRound) = 0;
  // ExplosionMan::PlaySound, when an explosion manager exists.
  // Unregistered: nothing.
  virtual void PlayExplosionSound() = 0;
  // ExplosionMan::CalcExplosionDamage and CalcExplosionPush at the point:
  // 0 and the zero push outside their radii. Unregistered: 0 and (0, 0, 0).
  virtual float CalcExplosionDamage(const ExplosionData& data, const XVector3& point) = 0;
  virtual XVector3 CalcExplosionPush(const ExplosionData& data, const XVector3& point) = 0;
  // ExplosionMan::Explosion with the record and the body that sets it off
  // (a crate, a hazard, a sentry gun), when an explosion manager exists.
  // Unregistered: nothing, no explosion.
  virtual void ObjectExplosion(const ExplosionData& data, const CollidableEntity* pSource) = 0;
  // ExplosionMan::ApplyExplosionMask: the crater alone, with the cosmetics
  // store's mask, when an explosion manager exists. Unregistered: nothing
  // is cut.
  virtual void ApplyExplosionMask(float x, float y, float radius, bool bBurn) = 0;

 protected:
  ~IExplosions() = default;
};

extern GameInterfaceSlot<IExplosions> g_Explosions;
