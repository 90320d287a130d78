// ExplosionsService: the explosion manager's answers to golf play
// (IExplosions), served by the running manager (ExplosionMan): a round's
// explosion and its sound, each when the manager runs, and the damage and
// push arithmetic of an explosion's record at a point. The program's
// composition registers Instance() in g_Explosions.
#pragma once

#include "creatures/api/IExplosions.h"

class ExplosionsService final : public IExplosions {
 public:
  // The program's one service.
  static ExplosionsService& Instance();

  void Explosion(const ExplosionData& data, Round* pRound) override;
  void PlayExplosionSound() override;
  float CalcExplosionDamage(const ExplosionData& data, const XVector3& point) override;
  XVector3 CalcExplosionPush(const ExplosionData& data, const XVector3& point) override;
};
