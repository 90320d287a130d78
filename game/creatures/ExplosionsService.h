// ExplosionsService: the explosion manager's answers to golf play
// (IExplosions), served by the running manager (ExplosionMan): a round's
// explosion and its sound, each when the manager runs, and the damage and
// push arithmetic of an explosion's record at a point; for the areas above,
// which reach the manager only through this service, an object's own
// explosion and a crater cut alone, each when the manager runs. The
// program's composition registers Instance() in g_Explosions.
#pragma once

#include "creatures/api/IExplosions.h"

class ExplosionsService final : public IExplosions {
 public:
  // The program's one service.
  static ExplosionsService& Instance();
  // Instance() while an explosion manager runs, else null: the door for the
  // areas above that do nothing without one.
  static ExplosionsService* Running();

  void Explosion(const ExplosionData& data, Round* pRound) override;
  void PlayExplosionSound() override;
  float CalcExplosionDamage(const ExplosionData& data, const XVector3& point) override;
  XVector3 CalcExplosionPush(const ExplosionData& data, const XVector3& point) override;
  void ObjectExplosion(const ExplosionData& data, const CollidableEntity* pSource) override;
  void ApplyExplosionMask(float x, float y, float radius, bool bBurn) override;
};
