// LandscapeService: the landscape area's side of ILandscapeService, what
// the areas below ask of the landscape and backdrop. The mask snapshots go
// to the landscape manager's landscape (none without a manager or while it
// holds no level), the themes to the theme service and the random
// generator, and the background and water managers through IBackdrop.
#pragma once

#include "landscape/api/LandscapeServiceFallback.h"

class BaseLandscape;

class LandscapeService final : public LandscapeServiceFallback {
 public:
  // The one instance the composition registers.
  static LandscapeService& Instance();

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

 private:
  // The manager's landscape while it holds a level with a mask, else null.
  static BaseLandscape* Land();
};
