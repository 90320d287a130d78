// What callers of ILandscapeService get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "landscape/api/ILandscapeService.h"

class LandscapeServiceFallback : public ILandscapeService {
 public:
  bool HasLandscape() override;
  uint32_t GetMaskSize() override;
  uint32_t Snapshot(uint8_t* pBuffer, uint32_t size, uint32_t slot) override;
  uint32_t PackMask(uint8_t* pBuffer, uint32_t size) override;
  void Restore(const uint8_t* pBuffer, uint32_t size, uint32_t slot, bool bRepaint) override;
  void UpdateRestartSnapshot() override;
  void ChooseRandomTheme(bool bAll) override;
  void SetTheme(uint32_t theme) override;
  void LoadThemeResources(uint32_t what) override;
  void InitializeRandomLandscape() override;
  void ResetRandomLandscape() override;
  void ResetBackgroundAnims() override;
  TaskObject* GetWaterMan() override;
  TaskObject* GetBackgroundMan() override;

  virtual ~LandscapeServiceFallback() = default;
};
