// What callers of ICurrentPlob get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "creatures/api/ICurrentPlob.h"

class CurrentPlobFallback : public ICurrentPlob {
 public:
  uint32_t GetCurrentPlobState() override;
  int32_t GetCurrentPlobWeapon() override;
  // -1; logs once that no area answers it.
  int32_t GetCurrentWeaponUtilityID() override;
  int32_t GetCurrentPlobUtility() override;
  float GetCurrentPlobAimAngleTarget() override;
  void SetCurrentPlobAimAngle(float degrees) override;
  // Sets nothing; logs once that no area answers it.
  void SetCurrentPlobFuseSetting(uint32_t seconds) override;
  // 0 and 0; each logs once that no area answers it.
  float GetCurrentPlobSpinPower() override;
  float GetCurrentPlobShotOffset() override;
  float GetCurrentPlobScale() override;
  uint32_t GetCurrentPlobFlags() override;
  bool IsCurrentPlobHidden() override;
  bool IsCurrentPlobHuman() override;
  BaseMesh* GetCurrentPlobMesh() override;
  // Leaves the mesh's colour; logs once that no area answers it.
  void ColourHeldMeshHands(BaseMesh* pMesh) override;

  virtual ~CurrentPlobFallback() = default;
};
