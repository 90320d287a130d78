// What callers of ILandscapeNeighbours get while nothing is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "landscape/ILandscapeNeighbours.h"

class LandscapeNeighboursFallback : public ILandscapeNeighbours {
 public:
  TaskObject* GetFrontendManTask() override;
  void LoadMenuTweaks() override;
  void SetBackgroundTheme() override;
  void ResetBackgroundAnims() override;
  void SetWaterLevel(float level) override;
  bool GetWaterLevel(float& level) override;
  uint32_t FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass, uint32_t max) override;
  bool IsWithinExitPoint(const XVector3& point) override;
  uint32_t GetDropObstacles(bool bCreatures, bool bFlames, bool bAllCrates, float* pX, uint32_t max) override;
  void SetUpCollisionAreas() override;
  void FitCameraToLandscape() override;
  TaskObject* GetWaterMan() override;
  TaskObject* GetBackgroundMan() override;

  virtual ~LandscapeNeighboursFallback() = default;
};
