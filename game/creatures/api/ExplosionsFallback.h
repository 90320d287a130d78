// What callers of IExplosions get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "creatures/api/IExplosions.h"

class ExplosionsFallback : public IExplosions {
 public:
  void Explosion(const ExplosionData& data, Round* pRound) override;
  void PlayExplosionSound() override;
  float CalcExplosionDamage(const ExplosionData& data, const XVector3& point) override;
  XVector3 CalcExplosionPush(const ExplosionData& data, const XVector3& point) override;
  void ObjectExplosion(const ExplosionData& data, const CollidableEntity* pSource) override;
  void ApplyExplosionMask(float x, float y, float radius, bool bBurn) override;
};
