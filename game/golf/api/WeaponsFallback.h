// What callers of IWeapons get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "golf/api/IWeapons.h"

class WeaponsFallback : public IWeapons {
 public:
  uint32_t GetCurrentClub() override;
  int32_t GetGolfBallTrackableId() override;
  bool GetShotRound(eShotRound which, RoundState& state) override;
  XVector3 GetElectromagneticForce(const XVector3& point) override;
  void ProdNearbyMines(const XVector3& point, float radius) override;
  void ProdNearbyTotems(const XVector3& point, float radius) override;
  void ProdNearbyElectromagnets(const XVector3& point, float radius) override;
  void ProdNearbySentryGuns(const XVector3& point, float radius) override;
  void ProdNearbyWeaponTargets(const XVector3& point, float radius) override;
  // False; logs once that no area answers.
  bool IsMineRound(CollidableEntity* pBody) override;
  uint32_t GetDropObstacleFlames(float* pX, uint32_t max) override;
  bool GetFlagPosition(XVector3& position) override;
  bool IsFlagBallInHole() override;
  void SetFlagBallInHole(bool inHole) override;
  // Steps nothing; logs once that no area answers.
  void UpdateFlag(uint32_t time) override;
};
